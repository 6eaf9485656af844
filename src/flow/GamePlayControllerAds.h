#pragma once

class RI_AdsManager;

// Makes sure the advert services and the extra-life popup exist and that the paid adverts grant
// what the game in progress gives; the offer manager, or nullptr when its prefab failed to load.
RI_AdsManager* EnsureAdServices();
