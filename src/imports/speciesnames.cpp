#include "speciesnames.h"

#include <QHash>

namespace {

// Each species of the list by its Russian name, with what the other languages call it. A name
// is compared whole: "al" is alder in Swedish, not the beginning of anything.
struct SpeciesWords {
    const char16_t *russian;
    std::initializer_list<const char16_t *> others;
};
const SpeciesWords Words[] = {
    {u"сосна", {u"pine", u"scots pine", u"tall", u"furu", u"manty", u"kiefer", u"fohre"}},
    {u"ель", {u"spruce", u"norway spruce", u"gran", u"kuusi", u"fichte"}},
    {u"лиственница", {u"larch", u"lark", u"lerk", u"lehtikuusi", u"larche"}},
    {u"кедр", {u"cedar", u"siberian pine", u"cembra", u"sembrafuru", u"setri", u"zirbe", u"arve"}},
    {u"пихта", {u"fir", u"adelgran", u"edelgran", u"pihta", u"jalokuusi", u"tanne"}},
    {u"дуб", {u"oak", u"ek", u"eik", u"tammi", u"eiche"}},
    {u"берёза", {u"birch", u"bjork", u"koivu", u"birke"}},
    {u"бук", {u"beech", u"bok", u"pyokki", u"buche"}},
    {u"осина", {u"aspen", u"asp", u"osp", u"haapa", u"espe", u"aspe"}},
    {u"липа", {u"linden", u"lime", u"lind", u"lehmus", u"linde"}},
    {u"ясень", {u"ash", u"ask", u"saarni", u"esche"}},
    {u"клён", {u"maple", u"lonn", u"vaahtera", u"ahorn"}},
    {u"граб", {u"hornbeam", u"avenbok", u"agnbok", u"valkopyokki", u"hainbuche"}},
    {u"ольха", {u"alder", u"al", u"or", u"older", u"leppa", u"erle"}},
};

// Folded name of any language → folded Russian name.
const QHash<QString, QString> &RussianByName()
{
    static const QHash<QString, QString> byName = [] {
        QHash<QString, QString> names;
        for (const SpeciesWords &words : Words) {
            const QString russian = FoldedSpeciesName(QString::fromUtf16(words.russian));
            names.insert(russian, russian);
            for (const char16_t *other : words.others)
                names.insert(FoldedSpeciesName(QString::fromUtf16(other)), russian);
        }
        return names;
    }();
    return byName;
}

} // namespace

QString FoldedSpeciesName(const QString &name)
{
    QString folded = name.simplified().toLower();
    for (QChar &c : folded) {
        switch (c.unicode()) {
        case u'ø':
        case u'ö':
        case u'ó':
            c = u'o';
            break;
        case u'å':
        case u'ä':
        case u'á':
            c = u'a';
            break;
        case u'ü':
            c = u'u';
            break;
        case u'ё':
            c = u'е';
            break;
        default:
            break;
        }
    }
    return folded;
}

int SpeciesNamed(const QStringList &species, const QString &name)
{
    const QString folded = FoldedSpeciesName(name);
    if (folded.isEmpty())
        return -1;
    // The list's own name first (a list may hold a species the words above do not know).
    for (int i = 0; i < species.size(); ++i)
        if (FoldedSpeciesName(species.at(i)) == folded)
            return i;
    const auto russian = RussianByName().constFind(folded);
    if (russian == RussianByName().cend())
        return -1;
    for (int i = 0; i < species.size(); ++i)
        if (FoldedSpeciesName(species.at(i)) == *russian)
            return i;
    return -1;
}
