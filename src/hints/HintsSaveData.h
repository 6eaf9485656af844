#pragma once
#include <optional>
#include <string>
#include <vector>

#include "src/hints/HintPuzleData.h"
#include "src/hints/HintPuzleItemData.h"

struct HintPuzleDataSave {
    int id = 0;
    int info = 0;
    int linked = 0;
    int location = 0;

    HintPuzleDataSave() = default;
    explicit HintPuzleDataSave(const HintPuzleData& data);
};

struct HintPuzleItemDataSave {
    int id = 0;
    int linked = 0;
    int location = 0;

    HintPuzleItemDataSave() = default;
    explicit HintPuzleItemDataSave(const HintPuzleItemData& data);
};

// The stored form of the unlocked hints under "hints_data":
// {"puzles":[{"id":..,"info":..,"linked":..,"location":..}],"items":[{"id":..,"linked":..,"location":..}]}
struct HintsSaveData {
    std::vector<HintPuzleDataSave> puzles;
    std::vector<HintPuzleItemDataSave> items;

    void LoadData(const std::vector<HintPuzleItemData>& i, const std::vector<HintPuzleData>& p);
    std::string ToJson() const;
    // The whole record or nothing: a text that is not this record's shape is refused with a reason.
    static std::optional<HintsSaveData> Parse(const std::string& text, std::string& error);
};
