/*
 * Turns a typed line into a species, a length and an entry, starting from the choice made before
 * it. The text is split first and the entry parsed, then the species is chosen and after it the
 * length, because the lengths on offer depend on the species. Each step writes into one TallyLine,
 * and the first refusal ends the reading. A refused line may already carry a newly chosen species,
 * so refused() has to be asked before the rest is used.
 */
#include "tallyline.h"

#include <algorithm>

#include "typedchoice.h"

namespace {

// A species typed first: chosen, the length kept by its text. False, with the refusal, when
// the letters name none or several.
bool chooseSpecies(TallyLine &line, const QString &typed, const QStringList &species,
                   const std::function<QStringList(int)> &lengthsOf, bool anythingElse)
{
    QStringList candidates;
    const int named = SpeciesByBeginning(species, typed, &candidates);
    if (named < 0) {
        // False leaves the wording of the refusal to the caller. The other refusals are set here
        // and return true, which is why the caller also asks refused().
        if (candidates.isEmpty() && !anythingElse)
            return false; // nothing but letters that name no species: not understood
        line.refusal = candidates.isEmpty()
                           ? QStringLiteral("Породы на «%1» нет").arg(typed)
                           : QStringLiteral("Порода на «%1»: %2 — уточните")
                                 .arg(typed, candidates.join(QStringLiteral(", ")));
        return true;
    }
    // The position is carried over by text: "6.0" at 1 in the old list may stand at 2 in the new
    // one. A text the new species lacks gives -1, which becomes 0, its first length.
    if (named != line.species) {
        const QString length =
            line.species >= 0 ? lengthsOf(line.species).value(line.length) : QString();
        line.length = std::max(0, static_cast<int>(lengthsOf(named).indexOf(length)));
        line.species = named;
    }
    line.chose = true;
    return true;
}

// A length typed after the species: one of the species' lengths (its text returned), or the
// refusal.
QString chooseLength(TallyLine &line, const QString &typed,
                     const std::function<QStringList(int)> &lengthsOf)
{
    const QStringList lengths = lengthsOf(line.species);
    const int named = ItemChosenByTyping(lengths, typed, line.length);
    // An item reading "нет" can be matched like the others but is no length, so it is refused too.
    if (named < 0 || lengths.at(named) == QStringLiteral("нет")) {
        // value() gives an empty text instead of failing when the species has no lengths.
        line.refusal = QStringLiteral("Длины «%1» нет (%2–%3)")
                           .arg(typed, lengths.value(0).trimmed(),
                                lengths.value(lengths.size() - 1).trimmed());
        return QString();
    }
    line.length = named;
    line.chose = true;
    return lengths.at(named).trimmed();
}

} // namespace

TallyLine ReadTallyLine(const QString &text, const QStringList &species, int speciesIndex,
                        int lengthIndex, const std::function<QStringList(int)> &lengthsOf)
{
    TallyLine line;
    line.species = speciesIndex;
    line.length = lengthIndex;
    const auto notUnderstood = [&] {
        line.refusal = QStringLiteral("Не понято «%1»: введите диаметр в сантиметрах, например "
                                      "24, 24*5 или -24")
                           .arg(text.trimmed());
        return line;
    };
    const TallyInput input = SplitTallyInput(text);
    if (!input.entry.isEmpty() && !(line.entry = ParseTallyEntry(input.entry)))
        return notUnderstood();
    if (input.species.isEmpty() && input.length.isEmpty() && !line.entry)
        return notUnderstood();
    QStringList said;
    if (!input.species.isEmpty()) {
        if (!chooseSpecies(line, input.species, species, lengthsOf,
                           line.entry || !input.length.isEmpty()))
            return notUnderstood();
        if (line.refused())
            return line;
        said.append(species.at(line.species));
    }
    // Asked only after the typed species is applied, so a line that names one works even with none
    // chosen before.
    if (line.species < 0 || line.species >= species.size()) {
        line.refusal = QStringLiteral("Выберите породу");
        return line;
    }
    if (!input.length.isEmpty()) {
        const QString length = chooseLength(line, input.length, lengthsOf);
        if (line.refused())
            return line;
        said.append(QStringLiteral("длина ") + length);
    }
    if (!line.entry) {
        // At least one part was said here, since a line with no species, length or entry was
        // turned back above.
        line.choiceSaid = said.join(QStringLiteral(", "));
        line.choiceSaid[0] = line.choiceSaid[0].toUpper();
    }
    return line;
}
