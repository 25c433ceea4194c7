// Recording fakes of the desktop ports: each keeps what the core asked of it and answers with what
// the test scripted.
#pragma once

#include <deque>
#include <map>
#include <utility>
#include <vector>

#include <QStringList>

#include "designer/core/common/ports.h"

namespace rpt::designer {

// Replaces desktop services such as message boxes, file dialogs, the clipboard, timers and
// settings with objects that live in memory. A test sets public answer fields before running the
// code and reads the recorded requests afterwards. Control flows back into the tested code only
// through FakeTimers::fire and the event pump's onPump. MemorySettings works in two stages,
// holding changes back until commit. The fakes share no state; FakePorts owns one of each and
// hands out pointers to them.
class RecordingMessages final : public MessagesPort {
public:
    explicit RecordingMessages(MessageAnswer answer = MessageAnswer::Ok) : answer_(answer) {}
    MessageAnswer show(const MessageRequest& request) override {
        shown.push_back(request);
        // Scripted answers are used up front to back, one per message. With one queued answer, the
        // first show returns it and the second falls back to answer_.
        if (!answers.empty()) {
            const MessageAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return answer_;
    }
    std::vector<MessageRequest> shown;
    std::deque<MessageAnswer> answers;  // scripted answers, then the default

private:
    MessageAnswer answer_;
};

class RecordingBeep final : public BeepPort {
public:
    void beep() override { ++count; }
    int count = 0;
};

class FakeFileDialog final : public FileDialogPort {
public:
    // Opening and saving share one answer, and it is not used up: it serves later calls until the
    // test changes it.
    std::optional<QString> openFile(const FileDialogRequest& r) override {
        opened.push_back(r);
        return answer;
    }
    std::optional<QString> saveFile(const FileDialogRequest& r) override {
        saved.push_back(r);
        return answer;
    }
    std::vector<FileDialogRequest> opened, saved;
    std::optional<QString> answer;  // nullopt: the user cancels
};

class FakeClipboard final : public ClipboardPort {
public:
    // Each setter clears the other's field, so at most one of content and ansiContent holds a
    // value. The write is stored and counted even when refuse makes the call return false.
    bool setText(const QString& t) override {
        content = t;
        ansiContent.reset();
        ++writes;
        return !refuse;
    }
    bool setAnsiText(const QByteArray& bytes) override {
        ansiContent = bytes;
        content.reset();
        ++writes;
        return !refuse;
    }
    // Sees only what setText stored; after setAnsiText it gives nullopt, as the bytes are not
    // converted.
    std::optional<QString> text() override { return content; }
    std::optional<QString> content;
    std::optional<QByteArray> ansiContent;
    int writes = 0;
    bool refuse = false;
};

// Timers that fire only when the test says so.
class FakeTimers final : public TimerPort {
public:
    // Starting a name that is already armed replaces its interval and callback, while started
    // keeps both starts: 100 ms then 50 ms leaves one armed timer at 50 and two entries.
    void start(const QString& name, int ms, std::function<void()> tick) override {
        armed[name] = {ms, std::move(tick)};
        started.push_back({name, ms});
    }
    void stop(const QString& name) override { armed.erase(name); }
    void stopAll() override { armed.clear(); }
    bool isActive(const QString& name) const override { return armed.count(name) != 0; }
    // Fires the named timer once (a one-shot timer is disarmed first); false when it was not armed.
    bool fire(const QString& name) {
        auto it = armed.find(name);
        if (it == armed.end()) return false;
        // The callback is moved out and the entry erased before it runs, so a tick may start the
        // same name again and stay armed. Erasing afterwards would drop that new timer.
        auto tick = std::move(it->second.second);
        armed.erase(it);
        if (tick) tick();
        return true;
    }
    std::map<QString, std::pair<int, std::function<void()>>> armed;
    std::vector<std::pair<QString, int>> started;
};

class RecordingEventPump final : public EventPumpPort {
public:
    void processPending() override {
        ++count;
        if (onPump) onPump();
    }
    int count = 0;
    std::function<void()> onPump;  // what the user does while the pump runs
};

// Settings in memory, with a commit that can be made to fail.
class MemorySettings final : public SettingsBackend {
public:
    // Looks only at committed values; a staged write or removal does not show until commit
    // succeeds.
    std::optional<QString> read(const QString& s, const QString& k) const override {
        auto it = values.find({s, k});
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void write(const QString& s, const QString& k, const QString& v) override { pending[{s, k}] = v; }
    void remove(const QString& s, const QString& k) override { pending[{s, k}] = std::nullopt; }
    void removeSection(const QString& s) override {
        // Two passes are needed: this one stages removal of the committed keys, the next cancels
        // writes staged for the section but not yet committed. A write made after removeSection
        // still takes effect.
        for (const auto& [key, value] : values)
            if (key.first == s) pending[key] = std::nullopt;
        for (auto& [key, value] : pending)
            if (key.first == s) value = std::nullopt;
    }
    bool commit() override {
        ++commits;
        // A failed commit still counts in commits but leaves values and pending as they were, so a
        // later successful one applies the same changes.
        if (failCommit) return false;
        for (auto& [key, value] : pending) {
            if (value)
                values[key] = *value;
            else
                values.erase(key);
        }
        pending.clear();
        return true;
    }
    std::map<std::pair<QString, QString>, QString> values;
    // The last staged change per key wins; nullopt marks a removal.
    std::map<std::pair<QString, QString>, std::optional<QString>> pending;
    int commits = 0;
    bool failCommit = false;
};

class RecordingCursor final : public CursorPort {
public:
    void setPointer(PointerShape s) override {
        shapes.push_back(s);
        current = s;
    }
    PointerShape pointer() const override { return current; }
    std::vector<PointerShape> shapes;
    PointerShape current = PointerShape::Default;
};

class FakeScreen final : public ScreenPort {
public:
    explicit FakeScreen(ScreenMetrics m = {28800, 17280, 15, 15}) : screen(m) {}
    ScreenMetrics metrics() const override { return screen; }
    ScreenMetrics screen;
};

class FakePrinter final : public PrinterPort {
public:
    std::optional<PrinterInfo> current() const override { return info; }
    // Derived from info, so the default and the current printer are the same one, or both absent.
    std::optional<QString> defaultPrinterName() const override {
        if (!info) return std::nullopt;
        return info->name;
    }
    // Only records the name; current() keeps answering from info.
    void makeCurrent(const QString& printerName) override { madeCurrent.push_back(printerName); }
    std::optional<PrinterInfo> info;
    QStringList madeCurrent;
};

class FakeColorDialog final : public ColorDialogPort {
public:
    // The array of colours is left unread and unchanged.
    std::optional<std::uint32_t> chooseColor(std::uint32_t initial, std::array<std::uint32_t, 16>&) override {
        asked.push_back(initial);
        return answer;
    }
    std::vector<std::uint32_t> asked;
    std::optional<std::uint32_t> answer;
};

class RecordingHelp final : public HelpPort {
public:
    bool showTopic(const QString& topic) override {
        topics.push_back(topic);
        return result;
    }
    std::vector<QString> topics;
    bool result = true;
};

// Every fake, wired into one Ports value.
struct FakePorts {
    RecordingMessages messages;
    RecordingBeep beep;
    FakeFileDialog fileDialog;
    FakeClipboard clipboard;
    FakeTimers timers;
    RecordingEventPump events;
    MemorySettings settings;
    RecordingCursor cursor;
    FakeScreen screen;
    FakePrinter printer;
    FakeColorDialog colorDialog;
    RecordingHelp help;

    // The order must match the fields of Ports, and the pointers are valid only while this object
    // lives.
    Ports ports() {
        return {&messages, &beep, &fileDialog, &clipboard, &timers, &events, &settings,
                &cursor,   &screen, &printer,  &colorDialog, &help};
    }
};

}  // namespace rpt::designer
