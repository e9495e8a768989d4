/*
 * Turns the small basis text beside the tables into a map from material to the words that say
 * where its volumes come from. ReadTableBasis finds and reads the file, ParseTableBasis judges the
 * bytes as a whole and then line by line, and BasisLine words the result for one material.
 * Failures travel as texts in `problems`, so a result can hold good entries and complaints at the
 * same time.
 */
#include "tablebasis.h"

#include <QFile>
#include <QStringDecoder>

#include "common/errors.h"
#include "tablefolder.h"

namespace {

// A basis file is a few lines; anything much bigger is not one.
constexpr qint64 MaxBasisBytes = 64 * 1024;

} // namespace

QString TableBasisName()
{
    return QStringLiteral("основание.txt");
}

// Uses find and not operator[], which would add an empty entry for the material asked about and
// cannot be called on a const map.
QString TableBasis::of(Material material) const
{
    const auto found = texts.find(material);
    return found == texts.end() ? QString() : found->second;
}

TableBasis ReadTableBasis(const TableFolder &folder)
{
    const QString path = folder.filePath(TableBasisName());
    // With no file the result keeps `found` false and has no problems, which sets it apart from a
    // file that is there but cannot be opened.
    if (!RegularFileExists(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        TableBasis basis;
        basis.found = true;
        basis.problems.append(QStringLiteral("%1: файл не открывается: %2")
                                  .arg(path, ReadFailureText(path, file.errorString())));
        return basis;
    }
    // A basis file is a few lines; the part beyond the limit is enough to tell one that is not.
    return ParseTableBasis(file.read(MaxBasisBytes + 1), path);
}

TableBasis ParseTableBasis(const QByteArray &bytes, const QString &path)
{
    TableBasis basis;
    basis.found = true;
    if (bytes.size() > MaxBasisBytes) {
        basis.problems.append(QStringLiteral("%1: файл больше %2 КБ, это не файл основания таблиц")
                                  .arg(path)
                                  .arg(MaxBasisBytes / 1024));
        return basis;
    }
    if (bytes.contains('\0')) {
        basis.problems.append(
            QStringLiteral("%1: в файле нулевые байты, это не текст основания таблиц").arg(path));
        return basis;
    }
    // Stateless makes a character cut off at the end of the bytes count as an error; otherwise the
    // decoder would hold it back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        basis.problems.append(QStringLiteral("%1: текст не в кодировке UTF-8").arg(path));
        return basis;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // Trimming also takes off the CR of a CRLF line end. A tab with nothing after it goes too,
        // so such a line has no tab left below and is told as a material without a basis.
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const auto problem = [&](const QString &what) {
            basis.problems.append(
                QStringLiteral("%1, строка %2: %3").arg(path).arg(n + 1).arg(what));
        };
        const qsizetype tab = line.indexOf(u'\t');
        // Without a tab `tab` is -1, and left(-1) gives the whole line, so the name can still be
        // looked up and named in the problem.
        const QString name = line.left(tab).trimmed();
        const QString said = tab < 0 ? QString() : line.mid(tab + 1).trimmed();
        const std::optional<Material> material = MaterialNamed(name);
        if (!material)
            problem(QStringLiteral("неизвестный материал «%1»").arg(name));
        else if (said.isEmpty())
            problem(QStringLiteral("после материала «%1» и табуляции нет основания").arg(name));
        else if (basis.texts.count(*material))
            problem(QStringLiteral("материал «%1» назван второй раз").arg(name));
        else
            basis.texts[*material] = said;
    }
    return basis;
}

QString BasisLine(Material material, const TableBasis &basis)
{
    const QString said = basis.of(material);
    if (said.isEmpty())
        return QStringLiteral("Материал: %1; основание таблиц не указано")
            .arg(MaterialName(material));
    return QStringLiteral("Материал: %1; основание таблиц объёмов: %2")
        .arg(MaterialName(material), said);
}
