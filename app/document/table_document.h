// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The table the window shows, apart from the window: its file, whether it holds unsaved work,
// the header made from it and whether that went out; loading a table or a header, saving,
// exporting, rescuing; the line ends the files get. The editors hold the texts; the document
// decides what goes to and comes from the disk, and recomputes the header from the input.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <string_view>

#include "app/platform/desktop.h"
#include "engine/correction_table.h"
#include "engine/recompute.h"
#include "fileio/safe_write.h"

class Editor;

class TableDocument : public QObject {
    Q_OBJECT

public:
    // The table the window holds for the whole run, which every recompute writes.
    TableDocument(vorlix::CorrectionTable& table, Editor& input, Editor& output, QObject* parent);

    // The last recompute's outcome. A valid table's header is built at the first call after the
    // recompute, so that what the window shows first (the diagram) need not wait for it.
    const vorlix::RecomputeResult& Result() const;
    // The same without waiting for the header: its parse outcome, reason and warnings; its output
    // may still be empty.
    const vorlix::RecomputeResult& Findings() const { return result_; }
    const vorlix::CorrectionTable& Table() const { return table_; }

    // The file last opened, dropped or saved; empty while the table is untitled (a header's
    // table, a drafted one).
    const QString& Path() const { return path_; }
    bool Modified() const;  // unsaved work in the input

    // The input's table from the header again, and the output's header since: edited by the
    // user, exported as it stands.
    // The clock is read for the header's date and time when the header is built (Result()).
    void Recompute(std::function<ClockTexts()> clock);
    void HeaderEdited();
    bool HeaderChanged() const { return headerEdited_; }
    bool HeaderExported() const { return headerExported_; }

    // Each yields the error box's text, empty on success; on failure nothing has changed.
    // A table or a header, told apart as a comparison tells its sides apart (vorlix::IsHeaderFile:
    // by the name's ".h" or the first character). A header gives the table that gives it again,
    // as a new, unsaved (and untitled) table.
    QString Open(const QString& path);
    // A table file into the input, its line ends remembered for the next save; the file is
    // the table's from now on.
    QString LoadTable(const QString& path);
    // A write waits for another program's lock or a stream's reader as `waits` says.
    QString SaveTable(const QString& path, const vorlix::WriteWaits& waits = {});  // then no longer modified, and the table's file
    QString ExportHeader(const QString& path, const vorlix::WriteWaits& waits = {});
    // A drafted table replaces the input as one edit (Ctrl+Z brings the old one back), untitled.
    void TakeDraft(const std::string& table);

    // The input's text in a new rescue file; its path, empty when none could be written.
    QString WriteRescueFile() const;
    // A rescue file, else standard error; says where on standard error.
    void RescueTable() const;

signals:
    void Recomputed();  // the table is the new one; its Result() is there when asked for
    // After every change of what the document tells: its path, the modified flag, the header's
    // states, a recompute.
    void Changed();

private:
    QString TakeTable(const QString& path, std::string_view bytes);
    QString TakeHeader(const QString& path, std::string_view bytes);

    Editor& input_;
    Editor& output_;
    QString path_;
    // The line end a save writes between lines: that of the last loaded file, CR LF before.
    std::string_view lineEnd_ = "\r\n";
    vorlix::CorrectionTable& table_;
    mutable vorlix::RecomputeResult result_;
    mutable bool headerDue_ = false;  // result_ waits for its header, of the clock below
    std::function<ClockTexts()> clock_;
    bool headerEdited_ = false;
    bool headerExported_ = false;
};
