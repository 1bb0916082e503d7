// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/diagram_export.h"

// Built without Qt Svg (Qt for Windows): PNG, the clipboard's picture and print stay.
const bool kDiagramSvgAvailable = false;

QByteArray DiagramSvg(const DiagramPicture& /*picture*/) { return {}; }
