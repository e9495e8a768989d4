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
    const qint64 size = file.size();
    const qint64 count = std::min<qint64>(
        parts.count > 0 ? parts.count : 2 * QThread::idealThreadCount(), size / parts.smallest);
    if (count < 2)
        return readWhole();

    // The head, and a stem's beginning near each even share of the file.
    const qint64 firstStem = StemAfter(file, 0, std::min(LargestHead, size / count));
    if (firstStem < 0)
        return readWhole();
    file.seek(0);
    const QByteArray head = file.read(firstStem);
    const std::optional<QByteArray> endOfHead = EndOfHead(head);
    if (!endOfHead)
        return readWhole();
    QList<qint64> starts{0};
    for (qint64 i = 1; i < count; ++i) {
        const qint64 start = StemAfter(file, std::max(firstStem + 1, i * size / count), size);
        if (start > starts.back())
            starts.append(start);
    }
    starts.append(size);
    const qsizetype partCount = starts.size() - 1;
    if (partCount < 2)
        return readWhole();

    std::atomic<qint64> bytesRead{0};
    std::atomic<bool> stop{false};
    std::atomic<qsizetype> finished{0};
    std::vector<ProductionPart> read(static_cast<size_t>(partCount));
    std::vector<qint64> newlines(static_cast<size_t>(partCount));
    // A part that fails in a way no file explains (the memory ran out) stops the others; the
    // import is refused with the reason, the program goes on.
    std::atomic<bool> failed{false};
    std::vector<QString> faults(static_cast<size_t>(partCount));
    const auto readPart = [&](qsizetype i, const ReadProgress &alsoTell) {
        try {
            if (parts.beforePart)
                parts.beforePart(i);
            FilePart part(path, i == 0 ? QByteArray() : head, starts.at(i), starts.at(i + 1),
                          i == partCount - 1 ? QByteArray() : *endOfHead);
            if (!part.openPart()) {
                read[static_cast<size_t>(i)].error = QStringLiteral("файл не открывается");
            } else {
                qint64 told = 0;
                read[static_cast<size_t>(i)] = ReadProductionStream(part, [&](qint64 at) {
                    const qint64 own = std::max<qint64>(0, at - part.headSize());
                    bytesRead += own - told;
                    told = own;
                    return !stop && !failed && (!alsoTell || alsoTell(bytesRead));
                });
                newlines[static_cast<size_t>(i)] = part.newlines();
            }
        } catch (const std::bad_alloc &) {
            faults[static_cast<size_t>(i)] = QStringLiteral("не хватило памяти");
            failed = true;
        } catch (const std::exception &e) {
            faults[static_cast<size_t>(i)] = QString::fromLocal8Bit(e.what());
            failed = true;
        }
        ++finished;
    };
    std::vector<std::thread> threads;
    for (qsizetype i = 1; i < partCount; ++i)
        threads.emplace_back(readPart, i, ReadProgress{});
    // The first part here, telling the progress; then the others are waited for, still telling.
    // Should the progress raise, the others stop and are waited for all the same, and what it
    // raised goes on to the caller.
    std::exception_ptr progressFault;
    const auto tell = [&](qint64 total) {
        try {
            if (progress && !stop && !progress(total))
                stop = true;
        } catch (...) {
            progressFault = std::current_exception();
            stop = true;
        }
        return !stop;
    };
    readPart(0, tell);
    while (finished < partCount && !progressFault) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        tell(bytesRead);
    }
    for (std::thread &thread : threads)
        thread.join();
    if (progressFault)
        std::rethrow_exception(progressFault);
    if (failed) {
        MeasuredLogs result;
        for (const QString &fault : faults)
            if (!fault.isEmpty()) {
                result.error = QStringLiteral("файл не прочитан: ") + fault;
                break;
            }
        return result;
    }

    if (stop) {
        MeasuredLogs result;
        result.cancelled = true;
        return result;
    }
    // A part that is no document of its own, split inside a comment or below a stem, or a
    // fault: the file is read whole, for the same logs or the fault's line.
    for (const ProductionPart &part : read)
        if (!part.error.isEmpty())
            return readWhole();
    // A part's lines count from its head: they are made the file's.
    const qint64 headLines = head.count('\n');
    qint64 linesBefore = newlines[0];
    QList<ProductionPart> joined;
    for (qsizetype i = 0; i < partCount; ++i) {
        if (i > 0) {
            for (MeasuredLog &log : read[static_cast<size_t>(i)].logs)
                log.line = static_cast<int>(log.line - headLines + linesBefore);
            linesBefore += newlines[static_cast<size_t>(i)];
        }
        joined.append(std::move(read[static_cast<size_t>(i)]));
    }
    return JoinProductionParts(std::move(joined));
}
