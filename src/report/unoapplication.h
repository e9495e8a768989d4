#pragma once
// The spreadsheet application over a connected office desktop. Internal to src/report.

#include <memory>

#include <com/sun/star/frame/XDesktop2.hpp>

#include "automation.h"

std::unique_ptr<SpreadsheetApplication>
MakeUnoApplication(const com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2> &desktop);

/// The desktop of the office an application made by MakeUnoApplication talks to.
com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2>
UnoDesktopOf(SpreadsheetApplication &application);
