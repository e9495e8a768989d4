"""The rows a harvester's production file gives as a roundwood lot, worked out apart from the
program: every Log of a processed stem is one piece; its species from its stem's group (Furu →
Сосна, Gran → Ель, Bjørk → Берёза); its class from the top diameter under bark in mm by
ГОСТ 2292-88 (below 14 cm the whole centimetre, half counting up; from 14 cm the even
centimetre, a remainder of 1 cm or more counting up); its length the longest of the volume
table's lengths not above the log's (none below the shortest or above the longest); the volume the table's cell times the pieces. Rows in the order their first log comes.
Usage: expected_rows.py FILE.hpr TABLE.tab  → rows on stdout, tab-separated, then a line
"left out<TAB>N"."""
import sys
import xml.etree.ElementTree as ET
from decimal import Decimal, ROUND_HALF_UP

NS = '{urn:skogforsk:stanford2010}'
SPECIES = {'furu': 'Сосна', 'gran': 'Ель', 'bjork': 'Берёза', 'bjørk': 'Берёза'}

hpr, table = sys.argv[1:3]
with open(table, encoding='cp1251') as f:
    lines = [line.rstrip('\r\n').split('\t') for line in f if line.strip()]
lengths = lines[0][1:]
volumes = {row[0]: row[1:] for row in lines[1:]}
length_cm = [int(Decimal(x) * 100) for x in lengths]


def diameter_class(mm):
    if mm < 140:
        return int((Decimal(mm) / 10).quantize(Decimal(1), rounding=ROUND_HALF_UP))
    even = (mm // 20) * 20
    return (even + (20 if mm - even >= 10 else 0)) // 10


root = ET.parse(hpr).getroot()
names = {}
for definition in root.iter(NS + 'SpeciesGroupDefinition'):
    names[definition.find(NS + 'SpeciesGroupKey').text.strip()] = \
        definition.find(NS + 'SpeciesGroupName').text.strip()
rows, order, left_out = {}, [], 0
for stem in root.iter(NS + 'Stem'):
    group = names[stem.find(NS + 'SpeciesGroupKey').text.strip()]
    for processed in ('SingleTreeProcessedStem', 'MultiTreeProcessedStem'):
        for kind in stem.findall(NS + processed):
            for log in kind.findall(NS + 'Log'):
                measurement = log.find(NS + 'LogMeasurement')
                top = [d for d in measurement.findall(NS + 'LogDiameter')
                       if d.get('logDiameterCategory') == 'Top ub']
                length = int(measurement.find(NS + 'LogLength').text)
                species = SPECIES.get(group.lower())
                fitting = [i for i, cm in enumerate(length_cm) if cm <= length]
                if not top or species is None or not fitting or length > length_cm[-1]:
                    left_out += 1
                    continue
                d = str(diameter_class(int(top[0].text)))
                if d not in volumes:
                    left_out += 1
                    continue
                key = (species, lengths[fitting[-1]], d)
                if key not in rows:
                    rows[key] = 0
                    order.append(key)
                rows[key] += 1
for key in order:
    species, length, d = key
    cell = volumes[d][lengths.index(length)].strip()
    total = 'нет' if not cell or cell == 'нет' else f'{Decimal(cell) * rows[key]:.4f}'
    print('\t'.join([species, length, d, str(rows[key]), cell or 'нет', total]))
print(f'left out\t{left_out}')
