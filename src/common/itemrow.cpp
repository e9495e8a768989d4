#include "itemrow.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include <QHash>

#include "errors.h"
#include "floatops.h"
#include "itemcolumns.h"
#include "numtext.h"

namespace {

struct PooledText {
    QString text;
    std::optional<double> number;
};

// The texts, in chunks that never move once made: a reader finds the text of a number it holds
// without a lock, since the text was written before the number was handed out. Adding takes the
// lock.
class TextPool {
  public:
    static constexpr quint32 ChunkBits = 12;
    static constexpr quint32 ChunkSize = 1u << ChunkBits;
    static constexpr quint32 MaxChunks = 1u << 13; // 33.5 million texts

    TextPool() { add(QStringView()); }

    quint32 idOf(QStringView text)
    {
        const std::lock_guard lock(mutex_);
        const auto found = ids_.constFind(text);
        if (found != ids_.cend())
            return *found;
        return add(text);
    }

    const PooledText &at(quint32 id) const
    {
        return chunks_[id >> ChunkBits].load(std::memory_order_acquire)[id & (ChunkSize - 1)];
    }

  private:
    quint32 add(QStringView text)
    {
        const quint32 id = size_;
        if ((id >> ChunkBits) >= MaxChunks)
            throw Error(QStringLiteral("Слишком много разных текстов в партиях"));
        PooledText *chunk = chunks_[id >> ChunkBits].load(std::memory_order_relaxed);
        if (!chunk) {
            chunk = new PooledText[ChunkSize];
            chunks_[id >> ChunkBits].store(chunk, std::memory_order_release);
        }
        PooledText &entry = chunk[id & (ChunkSize - 1)];
        entry.text = text.toString();
        try {
            entry.number = ParseFloat(entry.text);
        } catch (const Error &) {
            entry.number.reset();
        }
        // The key views the entry's own characters, which never move: the entry is never
        // changed again.
        ids_.insert(QStringView(entry.text), id);
        ++size_;
        return id;
    }

    std::mutex mutex_;
    QHash<QStringView, quint32> ids_;
    std::array<std::atomic<PooledText *>, MaxChunks> chunks_{};
    quint32 size_ = 0;
};

TextPool &pool()
{
    // Never destroyed: rows may be read by other threads until the very end.
    static TextPool *const texts = new TextPool;
    return *texts;
}

} // namespace

RowText::RowText(QStringView text) : id_(text.isEmpty() ? 0 : pool().idOf(text)) {}

const QString &RowText::text() const
{
    return pool().at(id_).text;
}

std::optional<double> RowText::number() const
{
    return pool().at(id_).number;
}

RowText NoVolumeText()
{
    static const RowText no(u"нет");
    return no;
}

std::optional<QString> MadeRowVolume(const ItemRow &row)
{
    if (row.unitVolume == NoVolumeText())
        return row.unitVolume.text();
    const std::optional<double> unit = row.unitVolume.number();
    if (!unit)
        return std::nullopt;
    const double total = StoreDouble(CheckedMul(*unit, static_cast<double>(row.count)));
    return FormatFixed(total, 12, 4);
}

namespace {

// The row's volume as the row makes it; empty when it makes none.
QString madeOrEmpty(const ItemRow &row)
{
    try {
        return MadeRowVolume(row).value_or(QString());
    } catch (const Error &) {
        return QString();
    }
}

} // namespace

QString ItemRowText(const ItemRow &row, int col)
{
    switch (col) {
    case SpeciesCol:
        return row.species.text();
    case LengthCol:
        return row.length.text();
    case DiameterCol:
        return row.diameter.text();
    case CountCol:
        // A row not yet filled (its lists could not be read) has no count.
        return row.count == 0 ? QString() : FormatInteger(row.count, 6);
    case UnitVolumeCol:
        return row.unitVolume.text();
    case RowVolumeCol:
        return row.volumeGiven ? row.givenVolume.text() : madeOrEmpty(row);
    default:
        return QString();
    }
}

QStringList ItemRowTexts(const ItemRow &row)
{
    QStringList texts;
    texts.reserve(ItemColumnCount);
    for (int c = 0; c < ItemColumnCount; ++c)
        texts.append(ItemRowText(row, c));
    return texts;
}

void SetItemRowText(ItemRow &row, int col, const QString &text)
{
    switch (col) {
    case SpeciesCol:
        row.species = RowText(text);
        break;
    case LengthCol:
        row.length = RowText(text);
        break;
    case DiameterCol:
        row.diameter = RowText(text);
        break;
    case CountCol: {
        bool ok = false;
        const int count = text.trimmed().toInt(&ok);
        row.count = ok ? count : 0;
        break;
    }
    case UnitVolumeCol:
        row.unitVolume = RowText(text);
        break;
    case RowVolumeCol:
        row.volumeGiven = madeOrEmpty(row) != text;
        row.givenVolume = row.volumeGiven ? RowText(text) : RowText();
        break;
    default:
        break;
    }
}

ItemRow ItemRowOf(const QStringList &texts, int category)
{
    ItemRow row;
    row.category = static_cast<quint8>(category);
    // The row volume last: whether it is the one the row makes depends on the others.
    for (int c = 0; c < ItemColumnCount; ++c)
        SetItemRowText(row, c, texts.value(c));
    return row;
}
