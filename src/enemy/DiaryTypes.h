#pragma once

// Registers the enemy's diary, its reader window and the diaryPage probe (listed in
// MORLATCH_REGISTRATIONS).
void RegisterDiaryTypes();
