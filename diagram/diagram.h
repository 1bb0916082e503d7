// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram above the editors, for its users that take all of it: where its parts lie
// (layout.h), its paint (paint.h), the marker's moves (marker.h) and the pixels a change
// touches (changed_boxes.h).
#pragma once

#include "diagram/changed_boxes.h"
#include "diagram/layout.h"
#include "diagram/marker.h"
#include "diagram/paint.h"
