/*
 * Registers the game's shared enumerations and one component with the engine's TypeRegistry under
 * string names. Each enumeration passes the entries of its own name table, so a new value is added
 * in that table and not here.
 */
#include "src/core/CoreTypes.h"

#include "engine/serialize/TypeRegistry.h"
#include "src/core/GameTypes.h"
#include "src/core/ItemNames.h"
#include "src/core/PersistentObject.h"

using namespace engine;

// The string is separate from the C++ identifier, so renaming a type in code must leave its string
// alone if the registered name is to stay the same.
void RegisterCoreTypes() {
    TypeRegistry::Enum<GameScene>("GameScene", GameSceneNames().entries());
    TypeRegistry::Enum<GameMode>("GameMode", GameModeNames().entries());
    TypeRegistry::Enum<CheckBoxType>("CheckBoxType", CheckBoxTypeNames().entries());
    TypeRegistry::Enum<SliderType>("SliderType", SliderTypeNames().entries());
    TypeRegistry::Enum<HintType>("HintType", HintTypeNames().entries());
    TypeRegistry::Enum<GameplayState>("GameplayState", GameplayStateNames().entries());
    TypeRegistry::Enum<PuzleItemName>("PuzleItemName", PuzleItemNameNames().entries());
    TypeRegistry::Enum<InteractableItemName>("InteractableItemName", InteractableItemNameNames().entries());
    TypeRegistry::Enum<PuzleName>("PuzleName", PuzleNameNames().entries());
    TypeRegistry::Component<PersistentObject>("PersistentObject");
}
