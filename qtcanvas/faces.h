// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The faces the program brings along, compiled in: the window, the editors, the diagram, its
// pictures and its prints look the same whatever fonts the machine has, as a colleague's
// screenshot or printout must match what the user sees.
#pragma once

#include <QString>
#include <QStringView>

namespace vorlix {

// At start, once a QGuiApplication exists: adds the compiled-in faces to the application's font
// database, and makes the sans-serif one the application's default family at the desktop's
// size, for what takes no font from the window (popup menus, boxes, a styled button).
void UseBundledFaces();

// Qt reads every page of a face to register it, and copies the tables it shapes text with as
// it first draws with a face; later it reads only the outlines of the characters it draws. So
// the faces' pages go back to the program's file after the registration, and again where a
// start has made the fonts it draws with or drawn its first frame, to be read in again only as
// they are drawn with.
void ReleaseFacePages();

// The family that stands for one of the program's face names: "courier" and "Courier New" are
// the bundled fixed-pitch face, "MS Sans Serif" the bundled sans-serif face; any other name is
// returned as it is. Adds the faces to the font database first, if that was not done.
QString FamilyFor(QStringView name);

}  // namespace vorlix
