#pragma once
#include <string>

// Where cross-promotion notices come from: each has a location id that is prepared, may become
// ready, and is shown over the game.
class CrossPromoProvider {
public:
    virtual ~CrossPromoProvider() = default;
    virtual void Prepare(const std::string& identifier) = 0;
    virtual bool IsReady(const std::string& identifier) const = 0;
    virtual void Show(const std::string& identifier) = 0;
};
