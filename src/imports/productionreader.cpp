/*
 * Turns the XML of a harvester file, or of one part of it, into measured logs, and joins the parts
 * into one result. ReadProductionStream runs a ProductionReader over the stream, first without
 * namespace processing and, where the document calls for it, again from the start with it. The
 * reader descends by recursive calls that share one XML cursor, so each handler must leave the
 * cursor at the end of the element it was called for. Logs are gathered beside their group keys;
 * names and the file's date are filled in by JoinProductionParts, once every part's definitions
 * are known.
 */
#include "productionreader.h"

#include <cmath>

#include <QDateTime>
#include <QXmlStreamReader>

namespace {

constexpr QStringView StanfordNamespace = u"urn:skogforsk:stanford2010";

// A diameter or a length beyond any log's, kept finite and in range of an int of hundredths.
constexpr double LargestValue = 1.0e7;

std::optional<double> NumberIn(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return std::clamp(value, -LargestValue, LargestValue);
}

// A text without an offset is parsed as local time, and its offset is looked up for that very
// moment; a text with "Z" or "+03:00" keeps the offset it states.
std::optional<LogTime> TimeIn(const QString &text)
{
    const QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    const qint64 seconds = time.toSecsSinceEpoch();
    return LogTime{seconds, time.timeSpec() == Qt::LocalTime ? LocalOffsetAt(seconds)
                                                             : time.offsetFromUtc()};
}

class ProductionReader {
  public:
    // Without namespace processing the XML is read a fifth faster; a file whose root is not in
    // the standard's namespace by default, or with a prefixed name where one is looked for, asks
    // for it (`needsNamespaces`) and is read again with it.
    ProductionReader(QIODevice &stream, const ReadProgress &goOn, bool namespaces)
        : stream_(stream), xml_(&stream), goOn_(goOn), namespaces_(namespaces)
    {
        xml_.setNamespaceProcessing(namespaces);
    }

    bool needsNamespaces() const { return needsNamespaces_; }

    // To be called once per reader: the result is moved out of part_. When needsNamespaces() is
    // true afterwards, what was returned is empty and means nothing.
    ProductionPart read()
    {
        if (!xml_.readNextStartElement())
            return fail();
        // With processing off, the default namespace declaration shows up as an ordinary attribute
        // "xmlns", so the root can be checked by comparing it directly.
        if (!namespaces_ && (!xml_.prefix().isEmpty() || xml_.attributes().value(QLatin1StringView(
                                                             "xmlns")) != StanfordNamespace)) {
            needsNamespaces_ = true;
            return {};
        }
        if (xml_.name() != u"HarvestedProduction" ||
            (namespaces_ && xml_.namespaceUri() != StanfordNamespace)) {
            part_.error =
                QStringLiteral("это не файл производства харвестера StanForD 2010: корневой "
                               "элемент «%1» в пространстве имён «%2»")
                    .arg(xml_.name(), xml_.namespaceUri().isEmpty()
                                          ? QStringLiteral("без имени")
                                          : xml_.namespaceUri().toString());
            part_.errorLine = static_cast<int>(xml_.lineNumber());
            return std::move(part_);
        }
        // The units are attributes of the root, so they must be taken before the reader moves on
        // to its children.
        if (!readUnits())
            return std::move(part_);
        readChildren();
        if (needsNamespaces_)
            return {};
        // To the end, so that what follows the root is no fault of the file left unseen.
        while (!part_.cancelled && !xml_.hasError() && !xml_.atEnd())
            xml_.readNext();
        // The loops in readChildren end in the same way on an end tag, an XML error and a
        // cancellation; only here are they told apart.
        if (xml_.hasError() || part_.cancelled)
            return fail();
        return std::move(part_);
    }

  private:
    // After a fault the logs already read are dropped with their keys, so that a damaged file
    // never gives half of its logs. A cancelled part carries no error text, since cancelling is no
    // fault.
    ProductionPart fail()
    {
        if (part_.cancelled)
            return std::move(part_);
        part_.logs.clear();
        part_.groupKeys.clear();
        part_.errorLine = static_cast<int>(xml_.lineNumber());
        part_.error = xml_.hasError()
                          ? QStringLiteral("файл повреждён (XML): %1").arg(xml_.errorString())
                          : QStringLiteral("файл пуст");
        return std::move(part_);
    }

    // Sets the factors to hundredths of a centimetre and to centimetres: 183 mm × 10 and 18.3 cm ×
    // 100 both give 1830. A missing attribute counts as millimetres for diameters and centimetres
    // for lengths; an unknown unit refuses the file rather than giving logs of a wrong size.
    bool readUnits()
    {
        const QXmlStreamAttributes attributes = xml_.attributes();
        const QString diameter = attributes.value(QLatin1StringView("diameterUnit")).toString();
        const QString length = attributes.value(QLatin1StringView("lengthUnit")).toString();
        if (diameter.isEmpty() || diameter == u"mm")
            diameterToHundredths_ = 10;
        else if (diameter == u"cm")
            diameterToHundredths_ = 100;
        else
            return refuseUnit(QStringLiteral("диаметра"), diameter);
        if (length.isEmpty() || length == u"cm")
            lengthToCm_ = 1;
        else if (length == u"mm")
            lengthToCm_ = 0.1;
        else if (length == u"m")
            lengthToCm_ = 100;
        else
            return refuseUnit(QStringLiteral("длины"), length);
        return true;
    }

    bool refuseUnit(const QString &what, const QString &unit)
    {
        part_.error = QStringLiteral("единица %1 «%2» не поддерживается").arg(what, unit);
        part_.errorLine = static_cast<int>(xml_.lineNumber());
        return false;
    }

    // The current element's name, when it is one the reader looks for.
    QStringView elementName()
    {
        // Without namespace processing a prefix cannot be resolved, so the flag is raised and the
        // whole read is given up at the next goOn().
        if (!namespaces_ && !xml_.prefix().isEmpty())
            needsNamespaces_ = true;
        return xml_.name();
    }

    // Asked before each step of the outer loops. The callback is called on every 512th step only,
    // to keep its cost low, and a cancellation stays set, so all the nested loops unwind.
    bool goOn()
    {
        if (needsNamespaces_)
            return false;
        if (goOn_ && ++elements_ % 512 == 0 && !goOn_(stream_.pos()))
            part_.cancelled = true;
        return !part_.cancelled;
    }

    // Every element below the current one: definitions of species groups and stems wherever
    // they stand, the file's creation date in its header.
    void readChildren()
    {
        // readNextStartElement() gives false at the end tag of the element being read, so each
        // branch must consume its child whole; otherwise the loop would take the child's end for
        // its own.
        while (goOn() && xml_.readNextStartElement()) {
            const QStringView name = elementName();
            if (name == u"Stem")
                readStem();
            else if (name == u"SpeciesGroupDefinition")
                readSpeciesGroup();
            else if (name == u"CreationDate")
                part_.created = TimeIn(xml_.readElementText(QXmlStreamReader::SkipChildElements));
            else if (name == u"HarvestedProductionHeader" || name == u"Machine")
                readChildren();
            else
                xml_.skipCurrentElement();
        }
    }

    void readSpeciesGroup()
    {
        QString key, groupName;
        while (xml_.readNextStartElement()) {
            const QStringView name = elementName();
            if (name == u"SpeciesGroupKey")
                key = xml_.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            else if (name == u"SpeciesGroupName")
                groupName = xml_.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            else
                xml_.skipCurrentElement();
        }
        // A later definition with the same key replaces the earlier one. An empty name is kept
        // here and replaced by a label when the parts are joined.
        if (!key.isEmpty())
            part_.groupNames.insert(key, groupName);
    }

    // The key and the date may stand after the logs, so the logs are appended first and stamped at
    // the end. If 40 logs were there before and the stem adds 3, `first` is 40 and logs 40 to 42
    // get the date and one key each.
    void readStem()
    {
        QString key;
        std::optional<LogTime> harvested;
        const qsizetype first = part_.logs.size();
        while (goOn() && xml_.readNextStartElement()) {
            const QStringView name = elementName();
            if (name == u"SpeciesGroupKey") {
                key = xml_.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            } else if (name == u"HarvestDate") {
                harvested = TimeIn(xml_.readElementText(QXmlStreamReader::SkipChildElements));
            } else if (name == u"SingleTreeProcessedStem" || name == u"MultiTreeProcessedStem") {
                while (goOn() && xml_.readNextStartElement()) {
                    if (elementName() == u"Log")
                        readLog();
                    else
                        xml_.skipCurrentElement();
                }
            } else {
                xml_.skipCurrentElement(); // felled stems without logs among them
            }
        }
        // Runs after a cancellation too, so groupKeys stays as long as logs; the join pairs them
        // by index.
        for (qsizetype i = first; i < part_.logs.size(); ++i) {
            part_.logs[i].time = harvested;
            part_.groupKeys.append(key);
        }
    }

    // A log is appended even when its diameter or length is missing or not positive; that field
    // then keeps the value a new MeasuredLog has.
    void readLog()
    {
        MeasuredLog log;
        log.line = static_cast<int>(xml_.lineNumber());
        std::optional<double> top, length;
        while (xml_.readNextStartElement()) {
            if (elementName() != u"LogMeasurement") {
                xml_.skipCurrentElement();
                continue;
            }
            // Of several measurements (the machine's, an operator's) the first that gives a
            // value counts.
            while (xml_.readNextStartElement()) {
                const QStringView name = elementName();
                if (name == u"LogDiameter") {
                    // Taken before readElementText(), which moves the reader on and with it the
                    // current attributes.
                    const bool topUnderBark =
                        xml_.attributes().value(QLatin1StringView("logDiameterCategory")) ==
                        u"Top ub";
                    const QString text = xml_.readElementText(QXmlStreamReader::SkipChildElements);
                    // A text that is no number leaves `top` unset, so a later measurement can
                    // still give it.
                    if (topUnderBark && !top)
                        top = NumberIn(text);
                } else if (name == u"LogLength") {
                    const QString text = xml_.readElementText(QXmlStreamReader::SkipChildElements);
                    if (!length)
                        length = NumberIn(text);
                } else {
                    xml_.skipCurrentElement();
                }
            }
        }
        // The diameter kept to a millimetre, as the machine measures it.
        if (top && *top > 0)
            log.hundredths = static_cast<int>(
                std::min(std::round(*top * diameterToHundredths_ / 10.0) * 10.0, LargestValue));
        if (length && *length > 0)
            log.lengthCm = *length * lengthToCm_;
        part_.logs.append(std::move(log));
    }

    QIODevice &stream_;
    QXmlStreamReader xml_;
    // A reference, so the callback must outlive the reader.
    const ReadProgress &goOn_;
    const bool namespaces_;
    bool needsNamespaces_ = false;
    ProductionPart part_;
    // Hundredths of a centimetre in one unit of the file's diameters.
    double diameterToHundredths_ = 10;
    double lengthToCm_ = 1;
    qint64 elements_ = 0;
};

} // namespace

ProductionPart ReadProductionStream(QIODevice &stream, const ReadProgress &goOn)
{
    // A sequential device cannot be rewound for a second read, so it is read with namespaces from
    // the first.
    if (!stream.isSequential()) {
        ProductionReader reader(stream, goOn, false);
        ProductionPart part = reader.read();
        if (!reader.needsNamespaces() || !stream.seek(0))
            return part;
    }
    return ProductionReader(stream, goOn, true).read();
}

// Two passes, since a log in one part may need a group name or a date that another part gave. The
// first cancelled or faulty part, in file order, decides the outcome, and the result then holds no
// logs.
MeasuredLogs JoinProductionParts(QList<ProductionPart> parts)
{
    MeasuredLogs result;
    result.kind = QStringLiteral("файл харвестера");
    QHash<QString, QString> groupNames;
    std::optional<LogTime> created;
    for (ProductionPart &part : parts) {
        if (part.cancelled) {
            result.cancelled = true;
            return result;
        }
        if (!part.error.isEmpty()) {
            result.error = part.error;
            result.errorLine = part.errorLine;
            return result;
        }
        groupNames.insert(part.groupNames);
        if (!created)
            created = part.created;
    }
    for (ProductionPart &part : parts) {
        for (qsizetype i = 0; i < part.logs.size(); ++i) {
            MeasuredLog &log = part.logs[i];
            const QString &key = part.groupKeys.at(i);
            const auto name = groupNames.constFind(key);
            // A key with no definition or an empty name still gives a group of its own: key 7
            // becomes «группа 7».
            log.group = name != groupNames.cend() && !name->isEmpty()
                            ? *name
                            : QStringLiteral("группа %1").arg(key);
            // Only logs whose stem had no readable date take the file's; if the file has none
            // either, the time stays unset.
            if (!log.time)
                log.time = created;
        }
        result.logs.append(std::move(part.logs));
    }
    return result;
}
