#include "productionfile.h"

#include <cmath>

#include <QDateTime>
#include <QHash>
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
    ProductionReader(QIODevice &file, const ReadProgress &progress)
        : file_(file), xml_(&file), progress_(progress)
    {
    }

    MeasuredLogs read()
    {
        result_.kind = QStringLiteral("файл харвестера");
        if (!xml_.readNextStartElement())
            return fail();
        if (xml_.name() != u"HarvestedProduction" || xml_.namespaceUri() != StanfordNamespace) {
            result_.error =
                QStringLiteral("это не файл производства харвестера StanForD 2010: корневой "
                               "элемент «%1» в пространстве имён «%2»")
                    .arg(xml_.name(), xml_.namespaceUri().isEmpty()
                                          ? QStringLiteral("без имени")
                                          : xml_.namespaceUri().toString());
            result_.errorLine = static_cast<int>(xml_.lineNumber());
            return result_;
        }
        if (!readUnits())
            return result_;
        readChildren();
        if (xml_.hasError() || result_.cancelled)
            return fail();
        // The species group of each log, its time from the stem, else from the file.
        for (qsizetype i = 0; i < result_.logs.size(); ++i) {
            MeasuredLog &log = result_.logs[i];
            const QString &key = groupKeys_.at(i);
            const auto name = groupNames_.constFind(key);
            log.group = name != groupNames_.cend() && !name->isEmpty()
                            ? *name
                            : QStringLiteral("группа %1").arg(key);
            if (!log.time)
                log.time = created_;
        }
        return std::move(result_);
    }

  private:
    MeasuredLogs fail()
    {
        if (result_.cancelled)
            return result_;
        result_.logs.clear();
        result_.errorLine = static_cast<int>(xml_.lineNumber());
        result_.error = xml_.hasError()
                            ? QStringLiteral("файл повреждён (XML): %1").arg(xml_.errorString())
                            : QStringLiteral("файл пуст");
        return result_;
    }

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
        result_.error = QStringLiteral("единица %1 «%2» не поддерживается").arg(what, unit);
        result_.errorLine = static_cast<int>(xml_.lineNumber());
        return false;
    }

    bool goOn()
    {
        if (progress_ && ++elements_ % 512 == 0 && !progress_(file_.pos()))
            result_.cancelled = true;
        return !result_.cancelled;
    }

    // Every element below the current one: definitions of species groups and stems wherever
    // they stand, the file's creation date in its header.
    void readChildren()
    {
        while (goOn() && xml_.readNextStartElement()) {
            const QStringView name = xml_.name();
            if (name == u"Stem")
                readStem();
            else if (name == u"SpeciesGroupDefinition")
                readSpeciesGroup();
            else if (name == u"CreationDate")
                created_ = TimeIn(xml_.readElementText(QXmlStreamReader::SkipChildElements));
            else if (name == u"HarvestedProductionHeader" || name == u"Machine")
                readChildren();
            else
                xml_.skipCurrentElement();
        }
    }

    void readSpeciesGroup()
    {
        QString key, name;
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"SpeciesGroupKey")
                key = xml_.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            else if (xml_.name() == u"SpeciesGroupName")
                name = xml_.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            else
                xml_.skipCurrentElement();
        }
        if (!key.isEmpty())
            groupNames_.insert(key, name);
    }

    void readStem()
    {
        QString key;
        std::optional<LogTime> harvested;
        const qsizetype first = result_.logs.size();
        while (goOn() && xml_.readNextStartElement()) {
            const QStringView name = xml_.name();
            if (name == u"SpeciesGroupKey") {
                key = xml_.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            } else if (name == u"HarvestDate") {
                harvested = TimeIn(xml_.readElementText(QXmlStreamReader::SkipChildElements));
            } else if (name == u"SingleTreeProcessedStem" || name == u"MultiTreeProcessedStem") {
                while (goOn() && xml_.readNextStartElement()) {
                    if (xml_.name() == u"Log")
                        readLog();
                    else
                        xml_.skipCurrentElement();
                }
            } else {
                xml_.skipCurrentElement(); // felled stems without logs among them
            }
        }
        for (qsizetype i = first; i < result_.logs.size(); ++i) {
            result_.logs[i].time = harvested;
            groupKeys_.append(key);
        }
    }

    void readLog()
    {
        MeasuredLog log;
        log.line = static_cast<int>(xml_.lineNumber());
        std::optional<double> top, length;
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"LogMeasurement") {
                xml_.skipCurrentElement();
                continue;
            }
            // Of several measurements (the machine's, an operator's) the first that gives a
            // value counts.
            while (xml_.readNextStartElement()) {
                if (xml_.name() == u"LogDiameter") {
                    const bool topUnderBark =
                        xml_.attributes().value(QLatin1StringView("logDiameterCategory")) ==
                        u"Top ub";
                    const QString text = xml_.readElementText(QXmlStreamReader::SkipChildElements);
                    if (topUnderBark && !top)
                        top = NumberIn(text);
                } else if (xml_.name() == u"LogLength") {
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
        result_.logs.append(std::move(log));
    }

    QIODevice &file_;
    QXmlStreamReader xml_;
    const ReadProgress &progress_;
    MeasuredLogs result_;
    QList<QString> groupKeys_; // the species group key of each log
    QHash<QString, QString> groupNames_;
    std::optional<LogTime> created_;
    double diameterToHundredths_ = 10;
    double lengthToCm_ = 1;
    qint64 elements_ = 0;
};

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
    return ProductionReader(file, progress).read();
}
