// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What counts as one change: everything the user does while one event is handled, and
// nothing the program writes. For the editor's own files.
#pragma once

#include "app/editor/editor.h"

// Everything the user does reaches the editor as one event; the edits made while it is
// handled (a pasted selection is a delete and an insert) count as one change.
class Editor::UserAction {
public:
    explicit UserAction(Editor& editor) : editor_(editor) {
        if (editor_.userActions_++ == 0) editor_.editedInAction_ = false;
    }
    ~UserAction() {
        if (--editor_.userActions_ != 0) return;
        editor_.inserting_.reset();
        if (editor_.editedInAction_) {
            editor_.editedInAction_ = false;
            emit editor_.Changed();
        }
    }
    UserAction(const UserAction&) = delete;
    UserAction& operator=(const UserAction&) = delete;

private:
    Editor& editor_;
};

class Editor::ProgramChange {
public:
    explicit ProgramChange(Editor& editor) : editor_(editor) { ++editor_.programChanges_; }
    ~ProgramChange() { --editor_.programChanges_; }
    ProgramChange(const ProgramChange&) = delete;
    ProgramChange& operator=(const ProgramChange&) = delete;

private:
    Editor& editor_;
};
