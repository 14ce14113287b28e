#include "host/Demo.h"

#include "host/ConsoleOutput.h"
#include "runtime/CInputEvent.h"

#include <string>

namespace {

constexpr uint32_t kEventSize = sizeof(Tavrix::CInputEvent);

void encodeFrame(uint32_t frame, uint8_t bytes[4]) {
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(frame >> (8 * i));
}

uint32_t decodeFrame(const uint8_t bytes[4]) {
    uint32_t frame = 0;
    for (int i = 0; i < 4; ++i)
        frame |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return frame;
}

} // namespace

void CDemo::open(Tavrix::IFileSystem& fileSystem) {
    if (m_state.record) {
        // One file can't be both written and played.
        m_state.play = false;
        openForRecording(fileSystem);
    } else if (m_state.play) {
        openForPlaying(fileSystem);
    }
}

void CDemo::openForRecording(Tavrix::IFileSystem& fileSystem) {
    m_state.file = fileSystem.open(kFileName, 1);
    if (m_state.file)
        return;
    m_state.record = false;
    printLine("Unable to open demo file ", kFileName, " for recording; running without a demo");
}

void CDemo::openForPlaying(Tavrix::IFileSystem& fileSystem) {
    m_state.file = fileSystem.open(kFileName, 0);
    if (!m_state.file) {
        m_state.play = false;
        printLine("Unable to open demo file ", kFileName, "; running without a demo");
        return;
    }
    if (!readNextFrame()) {
        m_state.play = false;
        printLine("Demo file ", kFileName, " is too short to play; running without a demo");
        return;
    }
    stopIfUnreachable();
}

void CDemo::close(Tavrix::IFileSystem& fileSystem) {
    if (m_state.file)
        fileSystem.close(m_state.file);
    m_state.file = nullptr;
}

void CDemo::step(InputQueue& queue) {
    if (!m_state.record && !m_state.play)
        return;
    ++m_state.frameCounter;
    if (m_state.record)
        recordTick(queue);
    if (m_state.play && m_state.frameCounter == m_state.nextFrame)
        playRecord(queue);
}

void CDemo::recordTick(InputQueue& queue) {
    holdBackOverflow(queue);
    if (!queue.empty())
        writeRecord(queue);
}

// Held-back events go first, ahead of everything that arrived since; what
// still doesn't fit waits for the tick after.
void CDemo::holdBackOverflow(InputQueue& queue) {
    if (!m_heldBack.empty()) {
        queue.insert(queue.begin(), m_heldBack.begin(), m_heldBack.end());
        m_heldBack.clear();
    }
    if (queue.size() <= kMaxEventsPerRecord)
        return;
    const auto firstHeld = queue.begin() + kMaxEventsPerRecord;
    m_heldBack.assign(firstHeld, queue.end());
    queue.erase(firstHeld, queue.end());
}

// Write failures are ignored: the file just lacks those bytes.
void CDemo::writeRecord(const InputQueue& queue) {
    Tavrix::IFileObject& file = *m_state.file;
    uint8_t frame[4];
    encodeFrame(m_state.frameCounter, frame);
    const auto count = static_cast<uint8_t>(queue.size());
    file.write(frame, sizeof(frame));
    file.write(&count, 1);
    for (const Tavrix::CInputEvent& event : queue)
        file.write(&event, kEventSize);
}

void CDemo::playRecord(InputQueue& queue) {
    if (!readRecordEvents(queue)) {
        stopPlaying("ends inside a record");
        return;
    }
    if (!readNextFrame()) {
        m_state.play = false; // the end of the file: playback ends quietly
        return;
    }
    stopIfUnreachable();
}

// Appends the record's events that are whole; false when the record is cut
// short (its count byte or some event bytes missing).
bool CDemo::readRecordEvents(InputQueue& queue) {
    uint8_t count = 0;
    if (!m_state.file->read(&count, 1))
        return false;
    for (int i = 0; i < count; ++i) {
        Tavrix::CInputEvent event = Tavrix::CInputEvent::generateKeyEvent(0, false);
        if (!m_state.file->read(&event, kEventSize))
            return false;
        queue.push_back(event);
    }
    return true;
}

// False at the end of the file.
bool CDemo::readNextFrame() {
    uint8_t frame[4];
    if (!m_state.file->read(frame, sizeof(frame)))
        return false;
    m_state.nextFrame = decodeFrame(frame);
    return true;
}

// A frame number that isn't past the current frame could never be reached and
// would keep live input away for the rest of the run.
void CDemo::stopIfUnreachable() {
    if (m_state.nextFrame <= m_state.frameCounter)
        stopPlaying("has a frame number out of order");
}

void CDemo::stopPlaying(const char* reason) {
    m_state.play = false;
    const std::string frame = std::to_string(m_state.frameCounter);
    printLine("Demo file ", kFileName, " ", reason, " at frame ", frame.c_str(), "; playback stopped");
}
