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

std::optional<Material> MaterialNamed(const QString &name)
{
    for (Material m : AllMaterials)
        if (MaterialName(m) == name)
            return m;
    return std::nullopt;
}
