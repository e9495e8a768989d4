#pragma once
// Errors of a user action.
//
// Every user action runs its work through RunAction(): an Error that escapes the work ends the
// action and is shown in the standard error report; ActionAborted ends it silently, because the
// routine that threw it has already shown its own message. Nothing ever crosses the Qt event loop.
// The windows run their actions with the boxes they have installed (widgets/userboxes.h).

#include <exception>

#include <QString>

#include "messages.h"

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

/// What the system said of a file (an errno value), in Russian: the system's own texts are
/// English whatever the language of the desktop.
QString SystemErrorText(int error);

/// Why a file that could not be opened for reading cannot be: the system's reason in
/// Russian where it tells one, else `fallback` (what the toolkit said).
QString ReadFailureText(const QString &path, const QString &fallback);

/// Shows the standard error report in the boxes.
void ShowErrorReport(MessageBoxes &boxes, const QString &text);

/// Runs one user action and reports whatever error ends it in the boxes. Returns true when the
/// work ran to its end.
template <class Work> bool RunAction(MessageBoxes &boxes, Work &&work)
{
    try {
        work();
        return true;
    } catch (const ActionAborted &) {
    } catch (const Error &e) {
        ShowErrorReport(boxes, e.text());
    } catch (const std::exception &e) {
        ShowErrorReport(boxes, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowErrorReport(boxes, QStringLiteral("Неизвестная ошибка"));
    }
    return false;
}
