#include "productionfile.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <QFile>
#include <QThread>
#include <QXmlStreamReader>

#include "productionreader.h"

namespace {

constexpr QByteArrayView StemTag = "<Stem>";
// The head (declarations, header, species groups) is looked for this far.
constexpr qint64 LargestHead = 4 * 1024 * 1024;
constexpr qint64 Block = 1024 * 1024;

// One part of a file as a stream of its own: the file's head, the bytes [from, to), the end.
class FilePart : public QIODevice {
  public:
    FilePart(const QString &path, QByteArray head, qint64 from, qint64 to, QByteArray end)
        : file_(path), head_(std::move(head)), end_(std::move(end)), from_(from), to_(to)
    {
    }

    bool openPart()
    {
        return file_.open(QIODevice::ReadOnly) && file_.seek(from_) &&
               QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    qint64 size() const override { return head_.size() + (to_ - from_) + end_.size(); }
    qint64 headSize() const { return head_.size(); }
    /// Line ends in the part's own bytes, read so far.
    qint64 newlines() const { return newlines_; }

  protected:
    qint64 readData(char *data, qint64 most) override
    {
        qint64 done = 0;
        if (headAt_ < head_.size()) {
            done = std::min(most, head_.size() - headAt_);
            std::memcpy(data, head_.constData() + headAt_, static_cast<size_t>(done));
            headAt_ += done;
        }
        if (done < most && at_ < to_ - from_) {
            const qint64 got = file_.read(data + done, std::min(most - done, to_ - from_ - at_));
            if (got < 0)
                return done > 0 ? done : -1;
            newlines_ += QByteArrayView(data + done, got).count('\n');
            at_ += got;
            done += got;
        }
        if (done < most && at_ == to_ - from_ && endAt_ < end_.size()) {
            const qint64 more = std::min(most - done, end_.size() - endAt_);
            std::memcpy(data + done, end_.constData() + endAt_, static_cast<size_t>(more));
            endAt_ += more;
            done += more;
        }
        return done;
    }

    qint64 writeData(const char *, qint64) override { return -1; }

    bool seek(qint64 to) override
    {
        if (!QIODevice::seek(to))
            return false;
        headAt_ = std::min(to, head_.size());
        at_ = std::clamp<qint64>(to - head_.size(), 0, to_ - from_);
        endAt_ = std::max<qint64>(0, to - head_.size() - (to_ - from_));
        newlines_ = 0; // counted again from the beginning
        return file_.seek(from_ + at_);
    }

  private:
    QFile file_;
    QByteArray head_, end_;
    qint64 from_, to_;
    qint64 headAt_ = 0, at_ = 0, endAt_ = 0;
    qint64 newlines_ = 0;
};

// Where the first stem tag at or after `from` begins, within `within` bytes; -1 if none.
qint64 StemAfter(QFile &file, qint64 from, qint64 within)
{
    if (!file.seek(from))
        return -1;
    QByteArray carried;
    for (qint64 at = from; at < from + within;) {
        const QByteArray block = carried + file.read(Block);
        if (block.size() <= carried.size())
            return -1;
        const qsizetype found = block.indexOf(StemTag);
        if (found >= 0)
            return at - carried.size() + found;
        at += block.size() - carried.size();
        carried = block.right(StemTag.size() - 1);
    }
    return -1;
}

// The end tags of the elements the head leaves open, innermost first; nothing if the head is
// no beginning of a document.
std::optional<QByteArray> EndOfHead(const QByteArray &head)
{
    QXmlStreamReader xml(head);
    xml.setNamespaceProcessing(false);
    QList<QString> names;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement)
            names.append(xml.qualifiedName().toString());
        else if (token == QXmlStreamReader::EndElement)
            names.removeLast();
    }
    if (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || names.isEmpty())
        return std::nullopt;
    QByteArray end;
    for (qsizetype i = names.size() - 1; i >= 0; --i)
        end += "</" + names.at(i).toUtf8() + ">";
    return end;
}

} // namespace

bool LooksLikeProductionFile(const QByteArray &head)
{
    // XML of any kind is read as a production file, so that another XML is told as such.
    QByteArrayView rest(head);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    rest = rest.trimmed();
    return rest.startsWith("<");
}

MeasuredLogs ReadProductionFile(QIODevice &file, const ReadProgress &progress)
{
    return JoinProductionParts({ReadProductionStream(file, progress)});
}

namespace {

// Where a file is cut: the head every part is read after, the end tags that close a part, and
// each part's first byte (the last start is the file's size).
struct PartLayout {
    QByteArray head;
    QByteArray endOfHead;
    QList<qint64> starts;
    qsizetype count() const { return starts.size() - 1; }
};

// The head, and a stem's beginning near each even share of the file; nothing when the file is
// better read whole.
std::optional<PartLayout> LayOutParts(QFile &file, qint64 count)
{
    const qint64 size = file.size();
    const qint64 firstStem = StemAfter(file, 0, std::min(LargestHead, size / count));
    if (firstStem < 0)
        return std::nullopt;
    file.seek(0);
    PartLayout layout;
    layout.head = file.read(firstStem);
    const std::optional<QByteArray> endOfHead = EndOfHead(layout.head);
    if (!endOfHead)
        return std::nullopt;
    layout.endOfHead = *endOfHead;
    layout.starts = {0};
    for (qint64 i = 1; i < count; ++i) {
        const qint64 start = StemAfter(file, std::max(firstStem + 1, i * size / count), size);
        if (start > layout.starts.back())
            layout.starts.append(start);
    }
    layout.starts.append(size);
    if (layout.count() < 2)
        return std::nullopt;
    return layout;
}

// The parts read side by side, each on a thread of its own but the first, which is read on the
// calling thread while it tells the progress. A part that fails in a way no file explains (the
// memory ran out) stops the others; so does a progress that says stop, or that raises: what it
// raised goes on to the caller once every part has stopped.
class PartsReading {
  public:
    PartsReading(const QString &path, const PartLayout &layout, const ProductionFileParts &parts)
        : path_(path), layout_(layout), parts_(parts), read_(static_cast<size_t>(layout.count())),
          newlines_(static_cast<size_t>(layout.count())),
          faults_(static_cast<size_t>(layout.count()))
    {
    }

    void run(const ReadProgress &progress)
    {
        const qsizetype count = layout_.count();
        std::vector<std::thread> threads;
        for (qsizetype i = 1; i < count; ++i)
            threads.emplace_back([this, i] { readPart(i, {}); });
        std::exception_ptr progressFault;
        const auto tell = [&](qint64 total) {
            try {
                if (progress && !stop_ && !progress(total))
                    stop_ = true;
            } catch (...) {
                progressFault = std::current_exception();
                stop_ = true;
            }
            return !stop_;
        };
        readPart(0, tell);
        while (finished_ < count && !progressFault) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            tell(bytesRead_);
        }
        for (std::thread &thread : threads)
            thread.join();
        if (progressFault)
            std::rethrow_exception(progressFault);
    }

    bool stopped() const { return stop_; }
    /// Why a part failed on its own; empty when none did.
    QString fault() const
    {
        for (const QString &fault : faults_)
            if (!fault.isEmpty())
                return fault;
        return QString();
    }
    /// The parts' logs, their lines made the file's; nothing when a part is no document of its
    /// own (split inside a comment or below a stem) or has a fault of the file's.
    std::optional<QList<ProductionPart>> joined()
    {
        for (const ProductionPart &part : read_)
            if (!part.error.isEmpty())
                return std::nullopt;
        // A part's lines count from its head: they are made the file's.
        const qint64 headLines = layout_.head.count('\n');
        qint64 linesBefore = newlines_[0];
        QList<ProductionPart> parts;
        for (size_t i = 0; i < read_.size(); ++i) {
            if (i > 0) {
                for (MeasuredLog &log : read_[i].logs)
                    log.line = static_cast<int>(log.line - headLines + linesBefore);
                linesBefore += newlines_[i];
            }
            parts.append(std::move(read_[i]));
        }
        return parts;
    }

  private:
    void readPart(qsizetype i, const ReadProgress &alsoTell)
    {
        const auto at = static_cast<size_t>(i);
        try {
            if (parts_.beforePart)
                parts_.beforePart(i);
            FilePart part(path_, i == 0 ? QByteArray() : layout_.head, layout_.starts.at(i),
                          layout_.starts.at(i + 1),
                          i == layout_.count() - 1 ? QByteArray() : layout_.endOfHead);
            if (!part.openPart()) {
                read_[at].error = QStringLiteral("файл не открывается");
            } else {
                qint64 told = 0;
                read_[at] = ReadProductionStream(part, [&](qint64 position) {
                    const qint64 own = std::max<qint64>(0, position - part.headSize());
                    bytesRead_ += own - told;
                    told = own;
                    return !stop_ && !failed_ && (!alsoTell || alsoTell(bytesRead_));
                });
                newlines_[at] = part.newlines();
            }
        } catch (const std::bad_alloc &) {
            faults_[at] = QStringLiteral("не хватило памяти");
            failed_ = true;
        } catch (const std::exception &e) {
            faults_[at] = QString::fromLocal8Bit(e.what());
            failed_ = true;
        }
        ++finished_;
    }

    const QString &path_;
    const PartLayout &layout_;
    const ProductionFileParts &parts_;
    std::vector<ProductionPart> read_;
    std::vector<qint64> newlines_;
    std::vector<QString> faults_;
    std::atomic<qint64> bytesRead_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
    std::atomic<qsizetype> finished_{0};
};

} // namespace

MeasuredLogs ReadProductionFile(const QString &path, const ReadProgress &progress,
                                const ProductionFileParts &parts)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MeasuredLogs result;
        result.error = QStringLiteral("файл не открывается: %1").arg(file.errorString());
        return result;
    }
    const auto readWhole = [&] {
        file.seek(0);
        return ReadProductionFile(file, progress);
    };
    const qint64 count =
        std::min<qint64>(parts.count > 0 ? parts.count : 2 * QThread::idealThreadCount(),
                         file.size() / parts.smallest);
    const std::optional<PartLayout> layout = count < 2 ? std::nullopt : LayOutParts(file, count);
    if (!layout)
        return readWhole();
    PartsReading reading(path, *layout, parts);
    reading.run(progress);
    MeasuredLogs result;
    if (const QString fault = reading.fault(); !fault.isEmpty()) {
        result.error = QStringLiteral("файл не прочитан: ") + fault;
        return result;
    }
    if (reading.stopped()) {
        result.cancelled = true;
        return result;
    }
    // A part that is no document of its own, or a fault: the file is read whole, for the same
    // logs or the fault's line.
    std::optional<QList<ProductionPart>> joined = reading.joined();
    if (!joined)
        return readWhole();
    return JoinProductionParts(std::move(*joined));
}
