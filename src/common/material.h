#pragma once
// The kinds of timber a lot can be of, and their names as the window and the lot files write them.

#include <array>
#include <optional>

#include <QString>

enum class Material { Whips, Roundwood, Poles, SmallWood, Firewood };

/// Every material, in the order of the menu.
inline constexpr std::array<Material, 5> AllMaterials = {
    Material::Whips, Material::Roundwood, Material::Poles, Material::SmallWood, Material::Firewood};

/// The material's name in a lot file and on the main window ("Круглые лесоматериалы").
QString MaterialName(Material material);

/// The material's item in the "Материал" menu: its name with the first letter as the shortcut
/// key ("&Круглые лесоматериалы"); the item of small-size wood has two blanks between its words,
/// as it always had (the label under the menu has one).
QString MaterialMenuCaption(Material material);

/// The material of that name; nullopt for any other text.
std::optional<Material> MaterialNamed(const QString &name);
