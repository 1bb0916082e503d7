// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/document/table_document.h"

#include <QDir>
#include <cstdio>
#include <utility>

#include "app/editor/editor.h"
#include "app/document/file_texts.h"
#include "app/document/window_files.h"
#include "app/platform/phase_log.h"
#include "engine/compare.h"
#include "engine/header_text.h"
#include "engine/recover.h"
#include "engine/text.h"
#include "fileio/rescue_file.h"
#include "fileio/table_file.h"

namespace {

// Text of two or four bytes a character: its NULs are no line ends, so its bytes are kept as
// they are, to be written back unchanged.
bool WideText(std::string_view bytes) {
    const vorlix::TextForm form = vorlix::DetectTextForm(bytes);
    return form == vorlix::TextForm::Utf16 || form == vorlix::TextForm::Utf32;
}

// What a save writes of an editor: its lines with `lineEnd` between them, a wide text as it stands.
std::string FileBytes(const Editor& editor, std::string_view lineEnd) {
    const std::string_view text = editor.Text();
    return WideText(text) ? std::string(text) : vorlix::JoinLines(editor.Lines(), lineEnd);
}

}  // namespace

TableDocument::TableDocument(vorlix::CorrectionTable& table, Editor& input, Editor& output, QObject* parent)
    : QObject(parent), input_(input), output_(output), table_(table) {}

bool TableDocument::Modified() const { return input_.Modified(); }

// Nothing but a recompute writes the table, so the header built now is the one the recompute
// would have built.
const vorlix::RecomputeResult& TableDocument::Result() const {
    if (headerDue_) {
        headerDue_ = false;
        const ClockTexts now = clock_();
        result_.output = vorlix::BuildHeaderText(table_, now.date, now.time);
    }
    return result_;
}

void TableDocument::Recompute(std::function<ClockTexts()> clock) {
    EditorLines lines(input_);  // read only as far as the parse goes
    result_ = vorlix::RecomputeWithoutHeader(table_, lines);
    headerDue_ = result_.ok();
    clock_ = std::move(clock);
    phases::Mark("recomputed");
    headerEdited_ = false;
    headerExported_ = false;
    emit Recomputed();
    emit Changed();
}

void TableDocument::HeaderEdited() {
    headerEdited_ = true;
    headerExported_ = false;
    emit Changed();
}

QString TableDocument::Open(const QString& path) {
    const LoadedFile file = ReadWindowFile(path);
    if (!file.error.isEmpty()) return file.error;
    return vorlix::IsHeaderFile(path.toStdString(), file.bytes) ? TakeHeader(path, file.bytes) : TakeTable(path, file.bytes);
}

QString TableDocument::LoadTable(const QString& path) {
    const LoadedFile file = ReadWindowFile(path);
    if (!file.error.isEmpty()) return file.error;
    return TakeTable(path, file.bytes);
}

QString TableDocument::TakeTable(const QString& path, std::string_view text) {
    const auto lines = vorlix::SplitLines(text, vorlix::FinalLineEnd::AddsEmptyLine);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].size() > kMaxLineLength)
            return texts::CannotOpen(path,
                                     Editor::LongLineText(QStringLiteral("Its line %1 has").arg(i + 1), lines[i].size()));
    lineEnd_ = vorlix::DetectLineEnd(text);
    input_.LoadBytes(WideText(text) ? std::string(text) : vorlix::JoinLines(lines, lineEnd_), lineEnd_);
    path_ = path;
    emit Changed();
    return {};
}

QString TableDocument::TakeHeader(const QString& path, std::string_view bytes) {
    const auto recovered = vorlix::RecoverTable(bytes);
    if (!recovered.ok) return texts::kNoTableGivesHeader.arg(QDir::toNativeSeparators(path), QString::fromLatin1(recovered.reason));
    input_.ReplaceText(recovered.Text());
    input_.MarkModified();
    path_.clear();
    emit Changed();
    return {};
}

QString TableDocument::SaveTable(const QString& path, const vorlix::WriteWaits& waits) {
    const QString error = WriteWindowFile(path, FileBytes(input_, lineEnd_), waits);
    if (!error.isEmpty()) return error;
    input_.MarkNotModified();
    path_ = path;
    emit Changed();
    return {};
}

// A header always goes out in the export form, whatever line ends the table's files have.
QString TableDocument::ExportHeader(const QString& path, const vorlix::WriteWaits& waits) {
    const std::string_view text = output_.Text();
    const QString error =
        WriteWindowFile(path, WideText(text) ? std::string(text) : vorlix::ExportedHeader(output_.Lines()), waits);
    if (!error.isEmpty()) return error;
    headerExported_ = true;
    emit Changed();
    return {};
}

void TableDocument::TakeDraft(const std::string& table) {
    input_.ReplaceAsEdit(table);
    path_.clear();
    emit Changed();
}

QString TableDocument::WriteRescueFile() const {
    const std::string table = path_.isEmpty() ? std::string() : NativeName(path_);
    const std::string written = vorlix::WriteRescueFile(
        vorlix::RescuePlaces(table, vorlix::RescueFoldersFromEnvironment()), input_.Text());
    return written.empty() ? QString() : PathFromNative(written);
}

// An unsaved table is never lost: in a rescue file, else (every folder refused it) on
// standard error, which the desktop's log keeps; it is at most 1 MiB.
void TableDocument::RescueTable() const {
    const QString rescue = WriteRescueFile();
    if (!rescue.isEmpty()) {
        const std::string line = "vorlix: the unsaved table was written to " + NativeName(rescue) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
        return;
    }
    constexpr std::string_view kNoFile =
        "vorlix: the unsaved table could not be written to a rescue file; it follows between the marker lines\n";
    std::fwrite(kNoFile.data(), 1, kNoFile.size(), stderr);
    vorlix::WriteRescueToStream(stderr, input_.Text());
}
