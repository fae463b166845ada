#include "settings/SettingsFile.h"

#include <cstring>
#include <string_view>

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/TextFiles.h"
#include "common/TextHelpers.h"
#include "settings/Settings.h"

namespace zk {

namespace {

struct TSettingKey {
    std::string_view key;
    std::string_view def;
    int32_t TGameSettings::*field;
};

// The key lines in the file's order, with the value text used when the file
// has no line for the key.
constexpr TSettingKey kKeys[] = {
    {"dlinax=", "50", &TGameSettings::dlinax}, {"dlinay=", "45", &TGameSettings::dlinay},
    {"delta=", "10", &TGameSettings::delta},   {"zazor=", "1", &TGameSettings::zazor},
    {"count=", "4", &TGameSettings::count},
};

// Stores each setting as soon as it is converted: a value beyond the 64-bit
// range raises EConvertError and leaves that setting and the later ones as
// they were.
template <class TValue>
void FillSettings(TGameSettings& settings, TValue value) {
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        const int64_t v = StrToIntFiltered(value(i));
        // The low 32 bits, read as a signed number.
        settings.*kKeys[i].field = static_cast<int32_t>(static_cast<uint32_t>(v));
    }
}

std::vector<std::string_view> KeyNames() {
    std::vector<std::string_view> keys;
    for (const auto& k : kKeys) keys.push_back(k.key);
    return keys;
}

std::string Header() { return Fill(W("[Программа: %s]"), {ApplicationTitle()}); }

// The layout's text, made once in a buffer of its size that a list can
// take as it is: the lines of a loaded text, with no copy of a long value
// on the way.
TTextBuffer LayoutText(const TKeyLines& found) {
    const std::string header = Header();
    const std::string section = W("[Настройки пользователя программы]");
    struct TLine {
        std::string_view first, second;
    } lines[3 + std::size(kKeys)] = {{header, {}}, {}, {section, {}}};
    for (size_t i = 0; i < std::size(kKeys); ++i) lines[3 + i] = {kKeys[i].key, found.Value(i, kKeys[i].def)};
    size_t size = 0;
    for (const TLine& line : lines) size += line.first.size() + line.second.size() + 2;
    TTextBuffer text;
    char* out = text.Room(size);
    for (const TLine& line : lines) {
        for (const std::string_view piece : {line.first, line.second}) {
            if (piece.empty()) continue;
            std::memcpy(out, piece.data(), piece.size());
            out += piece.size();
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    text.Commit(size);
    return text;
}

} // namespace

TSettingsFile::TSettingsFile(TTextFiles& files, TGameSettings& settings, std::string storedPath)
    : files_(files), settings_(settings), path_(files.ProgramFile(W("Программа.ini"))),
      storedPath_(std::move(storedPath)) {
    RewriteSettingsFile();
}

// Brings the file into its eight-line layout: each key keeps the text after
// its last occurrence in the old file, a missing key gets its default, and
// every other line is dropped. The file is looked through in pieces, keeping
// only what the last line holding each key has after it, so a file of any
// size costs no more memory than its key lines.
//
// A file that exists but could not be read (locked by another program through
// every retry, read only part-way, an entry that is not a plain file, or one
// in a folder that cannot be listed) still holds the player's values: the
// defaults are then used in memory only and the file is left as it is, so
// that an unlucky start never wipes the stored settings.
//
// With no file of its own yet, the settings carried beside a read-only copy
// are the old file: read, never written. When they exist but cannot be read
// now, the defaults are used in memory and no file is made, so that the next
// start tries them again; saving from the dialog makes it.
void TSettingsFile::RewriteSettingsFile() {
    if (!storedPath_.empty() && !files_.NameTaken(path_) && files_.NameTaken(storedPath_)) {
        if (LoadLayout(storedPath_)) files_.SaveLines(list_, path_);
        return;
    }
    const bool loaded = LoadLayout(path_);
    unread_ = !loaded && files_.NameTaken(path_);
    if (!unread_) files_.SaveLines(list_, path_);
}

bool TSettingsFile::LoadLayout(const std::string& path) {
    TTextBuffer text;
    bool loaded = false;
    {
        const std::vector<std::string_view> keys = KeyNames();
        TKeyLines found(keys);
        loaded = files_.ReadLines(
            path, [&](std::string_view part) { found.Part(part); }, [&] { found.EndLine(); });
        if (!loaded) found = TKeyLines(keys); // nothing half-read counts
        text = LayoutText(found);
    } // the values found are let go before the list takes the text
    list_.SetText(std::move(text));
    return loaded;
}

bool TSettingsFile::ReloadIfUnread() {
    if (!unread_ || !LoadLayout(path_)) return false;
    unread_ = false;
    files_.SaveLines(list_, path_);
    ReadSettings();
    return true;
}

void TSettingsFile::ReadSettings() {
    FillSettings(settings_, [&](size_t i) { return ReadKey(list_, kKeys[i].key, kKeys[i].def); });
}

void TSettingsFile::SaveSettings() {
    if (unread_) {
        // The stored file is the one to change, not the defaults.
        if (!LoadLayout(path_)) return;
        unread_ = false;
    }
    for (const auto& k : kKeys) WriteKey(list_, k.key, std::to_string(settings_.*k.field));
    files_.SaveLines(list_, path_);
}

std::optional<TGameSettings> PeekSettings(TTextFiles& files, const std::string& storedPath) {
    std::string path = files.ProgramFile(W("Программа.ini"));
    if (!storedPath.empty() && !files.NameTaken(path) && files.NameTaken(storedPath)) path = storedPath;
    const std::vector<std::string_view> keys = KeyNames();
    TKeyLines found(keys);
    if (!files.ReadLines(
            path, [&](std::string_view part) { found.Part(part); }, [&] { found.EndLine(); })) {
        if (files.NameTaken(path)) return std::nullopt;
        found = TKeyLines(keys);
    }
    TGameSettings settings;
    try {
        FillSettings(settings, [&](size_t i) { return found.Value(i, kKeys[i].def); });
    } catch (const EConvertError&) {
        return std::nullopt;
    }
    return settings;
}

} // namespace zk
