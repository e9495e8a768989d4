#!/usr/bin/env python3
"""Writes the table files that ship with Дербаль into tab/.

Roundwood, poles, small-size wood and technological firewood come from the numbers of
ГОСТ 2708-75 Table 1 in data/gost-2708-75.tsv. The whips tables are samples computed from a
published stem-volume model (Laasasenaho 1982); they are not official tables. See the README.

Run from anywhere: python3 tools/make-tables.py
"""
import csv
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TAB = os.path.join(HERE, "..", "tab")

SPECIES = ["Сосна", "Ель", "Лиственница", "Кедр", "Пихта", "Дуб", "Берёза", "Бук", "Осина",
           "Липа", "Ясень", "Клён", "Граб", "Ольха"]
CATEGORY_FILES = ["sr", "er", "lr", "kr", "pr", "dr", "br", "brr", "or", "lpr"]
VOLUME_FILES = ["sv", "ev", "lv", "kv", "pv", "dv", "bv", "brv", "ov", "lpv", "av", "klv", "grv",
                "olv"]

# Laasasenaho (1982): v [dm3] = a * d^b * c^d * h^e * (h - 1.3)^f
MODELS = {
    "pine": (0.036089, 2.01395, 0.99676, 2.07025, -1.07209),
    "spruce": (0.022927, 1.91505, 0.99146, 2.82541, -1.53547),
    "birch": (0.011197, 2.10253, 0.98600, 3.98519, -2.65900),
}
# Each species takes the model of the nearest of the three in stem form.
SPECIES_MODEL = {
    "Сосна": "pine", "Лиственница": "pine", "Кедр": "pine",
    "Ель": "spruce", "Пихта": "spruce",
    "Дуб": "birch", "Берёза": "birch", "Бук": "birch", "Осина": "birch", "Липа": "birch",
    "Ясень": "birch", "Клён": "birch", "Граб": "birch", "Ольха": "birch",
}

WHIP_DIAMETERS = list(range(8, 62, 2))          # breast-height diameter, cm
CATEGORY_HEIGHTS_AT_24 = [27, 25, 23, 21, 19, 17, 15]  # whip length of categories 1..7 at d = 24 cm
CURVE_SHAPE = 10.0                              # b of h = 1.3 + a * exp(-b / d)
WHIP_LENGTHS = list(range(8, 36, 2))            # length columns of species 11..14, m


def write_table(name, lines):
    with open(os.path.join(TAB, name), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp1251"))


def stem_volume(model, d, h):
    a, b, c, e, f = MODELS[model]
    return a * d ** b * c ** d * h ** e * (h - 1.3) ** f / 1000.0


def volume_text(v):
    if v < 0.1:
        return f"{v:.4f}"
    if v < 10:
        return f"{v:.3f}"
    return f"{v:.2f}"


def category_length(category, d):
    """Whip length in whole metres of a category at breast-height diameter d (Michailoff curve)."""
    top = CATEGORY_HEIGHTS_AT_24[category - 1]
    h = 1.3 + (top - 1.3) * math.exp(-CURVE_SHAPE / d) / math.exp(-CURVE_SHAPE / 24)
    return round(h)


def gost_rows():
    with open(os.path.join(HERE, "data", "gost-2708-75.tsv"), encoding="utf-8") as f:
        rows = list(csv.reader(f, delimiter="\t"))
    return rows[0][1:], [(int(r[0]), r[1:]) for r in rows[1:]]


def gost_table(name, diameters, lengths):
    header, rows = gost_rows()
    columns = [header.index(l) for l in lengths]
    lines = ["Диаметр\t" + "\t".join(lengths)]
    for d, cells in rows:
        if d in diameters:
            lines.append(str(d) + "\t" + "\t".join(cells[i] for i in columns))
    write_table(name, lines)


def main():
    os.makedirs(TAB, exist_ok=True)
    header, rows = gost_rows()
    all_diameters = [d for d, _ in rows]

    gost_table("vkrug.tab", all_diameters, header)
    # Poles: top diameters 3-7 cm, cut 3 m and longer.
    gost_table("vgerd.tab", range(3, 8), [l for l in header if float(l) >= 3.0])
    # Small-size wood: top diameters 6-13 cm, every length of the standard.
    gost_table("vmelk.tab", range(6, 14), header)
    # Technological firewood: cut in whole metres from 1 to 6 m, top diameters from 6 cm up.
    gost_table("td.tab", [d for d in all_diameters if 6 <= d <= 60],
               ["1.0", "2.0", "3.0", "4.0", "5.0", "6.0"])

    write_table("porods.tab", SPECIES)

    for n, species in enumerate(SPECIES, start=1):
        model = SPECIES_MODEL[species]
        if n <= 10:
            categories = range(1, len(CATEGORY_HEIGHTS_AT_24) + 1)
            lengths = ["Диаметр\t" + "\t".join(str(k) for k in categories)]
            volumes = ["Диаметр\t" + "\t".join(str(k) for k in categories)]
            for d in WHIP_DIAMETERS:
                hs = [category_length(k, d) for k in categories]
                lengths.append(f"{d}\t" + "\t".join(str(h) for h in hs))
                volumes.append(f"{d}\t" + "\t".join(volume_text(stem_volume(model, d, h))
                                                    for h in hs))
            write_table(CATEGORY_FILES[n - 1] + ".tab", lengths)
        else:
            volumes = ["Диаметр\t" + "\t".join(str(h) for h in WHIP_LENGTHS)]
            for d in WHIP_DIAMETERS:
                volumes.append(f"{d}\t" + "\t".join(volume_text(stem_volume(model, d, h))
                                                    for h in WHIP_LENGTHS))
        write_table(VOLUME_FILES[n - 1] + ".tab", volumes)

    write_basis()


GOST = "ГОСТ 2708-75 «Лесоматериалы круглые. Таблицы объёмов», таблица 1"
BASIS = [
    ("Круглые лесоматериалы", GOST),
    ("Жерди", GOST + ": верхние диаметры 3–7 см, длины от 3,0 м"),
    ("Мелкотоварная древесина", GOST + ": верхние диаметры 6–13 см"),
    ("Технологические дрова", GOST + ": верхние диаметры 6–60 см, длины 1,0–6,0 м"),
    ("Хлысты", "образцы, рассчитанные по опубликованной модели объёма ствола "
               "(Laasasenaho, 1982), — не стандарт и не официальные таблицы: для работы "
               "замените их своими"),
]


def write_basis():
    """основание.txt: what the numbers of each material are, for the report and the check."""
    lines = ["# Откуда числа таблиц этого каталога: материал, табуляция, основание (UTF-8)."]
    lines += [f"{material}\t{basis}" for material, basis in BASIS]
    with open(os.path.join(TAB, "основание.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
