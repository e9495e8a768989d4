#pragma once
// Errors of a user action.
//
// Every event handler runs its work through RunAction(): an Error that escapes the work ends the
// action and is shown in the standard error report; ActionAborted ends it silently, because the
// routine that threw it has already shown its own message. Nothing ever crosses the Qt event loop.

#include <exception>

#include <QString>

/// An error the user is told about: a file that cannot be opened, a text that is not a number,
/// a floating-point fault, an error of the spreadsheet application.
class Error : public std::exception {
  public:
    explicit Error(QString text) : text_(std::move(text)), utf8_(text_.toUtf8()) {}
    const QString &text() const { return text_; }
    const char *what() const noexcept override { return utf8_.constData(); }

  private:
    QString text_;
    QByteArray utf8_;
};

/// Ends the current user action without a further message.
class ActionAborted : public std::exception {
  public:
    const char *what() const noexcept override { return "action aborted"; }
};

/// The text of the standard error report: a full stop is appended unless the text already ends
/// with a point or with a character whose code is below that of the point (a blank, "!", ")").
QString ErrorReportText(const QString &text);

/// Shows the standard error report (through the message interface of messages.h).
void ShowErrorReport(const QString &text);

/// Runs one user action and reports whatever error ends it. Returns true when the work ran to
/// its end.
template <class Work> bool RunAction(Work &&work)
{
    try {
        work();
        return true;
    } catch (const ActionAborted &) {
    } catch (const Error &e) {
        ShowErrorReport(e.text());
    } catch (const std::exception &e) {
        ShowErrorReport(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowErrorReport(QStringLiteral("Неизвестная ошибка"));
    }
    return false;
}
