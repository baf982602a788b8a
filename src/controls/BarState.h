#pragma once
// The places of a main window's bars (dock sides, rows, floating, shown or hidden) kept in
// the settings section "Bar" as the value "DockState".

#include <QString>

class QMainWindow;

void SaveDockState(const QMainWindow& frame, const QString& section);
// Restores the places; a stored state that is damaged or from another layout of bars is
// ignored whole and the bars stay where they are. False when nothing was restored.
bool LoadDockState(QMainWindow& frame, const QString& section);
