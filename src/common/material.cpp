/*
 * Maps each kind of timber to its Russian name and back. MaterialName holds the only table; the
 * menu caption and the reverse search are built from it, so a changed name changes all three.
 */
#include "material.h"

QString MaterialName(Material material)
{
    switch (material) {
    case Material::Whips:
        return QStringLiteral("Хлысты");
    case Material::Roundwood:
        return QStringLiteral("Круглые лесоматериалы");
    case Material::Poles:
        return QStringLiteral("Жерди");
    case Material::SmallWood:
        return QStringLiteral("Мелкотоварная древесина");
    case Material::Firewood:
        break;
    }
    return QStringLiteral("Технологические дрова");
}

QString MaterialMenuCaption(Material material)
{
    QString caption = u'&' + MaterialName(material);
    if (material == Material::SmallWood)
        caption.replace(u' ', QStringLiteral("  "));
    return caption;
}

std::optional<Material> MaterialNamed(const QString &name)
{
    // Compares whole names exactly, so a menu caption with its "&" finds nothing.
    for (Material m : AllMaterials)
        if (MaterialName(m) == name)
            return m;
    return std::nullopt;
}
