#pragma once
// Shared by the UNO side of the report: text conversions, turning the office's exceptions into
// the program's errors, and the document behind a workbook. Included only in src/report.

#include <QString>

#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/Reference.hxx>
#include <rtl/ustring.hxx>

#include "automation.h"
#include "common/errors.h"

namespace css = com::sun::star;

inline rtl::OUString ToOUString(const QString &text)
{
    return rtl::OUString(reinterpret_cast<const sal_Unicode *>(text.utf16()),
                         static_cast<sal_Int32>(text.size()));
}

inline QString FromOUString(const rtl::OUString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getStr()), text.getLength());
}

class OfficeLink;

/// Marks a call into the office as waited for on the link the thread uses, for whoever watches
/// how long that takes. Once the link is stopped, a call of the work is refused (throws an
/// Error) before it is made; a call that puts things right afterwards (the screen switched back
/// on, a half-made workbook closed) is still made.
class OfficeCallScope {
  public:
    enum Kind { Work, Cleanup };
    explicit OfficeCallScope(Kind kind = Work);
    ~OfficeCallScope();
    OfficeCallScope(const OfficeCallScope &) = delete;
    OfficeCallScope &operator=(const OfficeCallScope &) = delete;

  private:
    OfficeLink *link_;
};

/// The error of a call whose office went away under it (it ended, or was killed): said in words,
/// with the office's own text after them.
OfficeFailure OfficeGoneError(const QString &officeText);

/// Runs calls into the office; an exception it reports becomes an Error with its own text, or,
/// when the office went away during the call, one that says so.
/// Whether the office's message says that the bridge to it went away under the call (the
/// office ended or was killed); a disposed bridge also throws a DisposedException.
inline bool SaysBridgeGone(const QString &officeText)
{
    return officeText.contains(QStringLiteral("URP bridge"));
}

template <class Call>
auto UnoCall(Call &&call, OfficeCallScope::Kind kind = OfficeCallScope::Work) -> decltype(call())
{
    OfficeCallScope waiting(kind);
    try {
        return call();
    } catch (const css::lang::DisposedException &e) {
        throw OfficeGoneError(FromOUString(e.Message));
    } catch (const css::uno::Exception &e) {
        QString text = FromOUString(e.Message);
        if (SaysBridgeGone(text))
            throw OfficeGoneError(text);
        if (text.isEmpty())
            text = QStringLiteral("Ошибка электронной таблицы");
        throw Error(text);
    }
}

/// The reference the office gave, or a DisposedException when it gave none: the objects of a
/// document that was closed (its window closed by the user) answer with empty references.
template <class T> css::uno::Reference<T> Present(const css::uno::Reference<T> &reference)
{
    if (!reference.is())
        throw css::lang::DisposedException(rtl::OUString::createFromAscii("no object"));
    return reference;
}

/// Whether the document has been closed (the user closed the report's window); false when it
/// is open or the office cannot say.
bool DocumentClosed(const css::uno::Reference<css::sheet::XSpreadsheetDocument> &document);

/// What an export that lost its document under it says.
Error ReportWindowClosedError();

/// Whether the office's message is only the place in its sources where it failed
/// ("at ./sc/source/ui/unoobj/docuno.cxx:4327."), not words a user can read.
bool IsSourceLocation(const QString &officeText);

/// A Russian sentence that says what failed, with the office's own text after it.
Error ExplainedError(const QString &sentence, const QString &officeText);

/// What a cell holds.
CellValue UnoCellValue(const css::uno::Reference<css::table::XCell> &cell);

/// The document of a workbook that the office opened.
css::uno::Reference<css::sheet::XSpreadsheetDocument> UnoDocumentOf(Workbook &workbook);
