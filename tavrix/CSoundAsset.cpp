/*
 * Holds a sound's sample description and raw wave bytes, stored as four header fields followed by
 * the samples. load reads into fresh local buffers and assigns them only after every read
 * succeeds, so a failed load leaves the asset as it was. validate checks that the format is
 * accepted and that the data size equals frames × channels × bytes per sample.
 */
#include "runtime/CSoundAsset.h"

#include "CFileReader.h"
#include "CFileWriter.h"
#include "CPageWarmer.h"

#include <cstring>

namespace Tavrix {

namespace {

bool isPlayable(const CSampleInfo& info) {
    return (info.channels == 1 || info.channels == 2) &&
           (info.bitsPerSample == 8 || info.bitsPerSample == 16) && info.sampleRate > 0;
}

uint64_t expectedDataSize(const CSampleInfo& info) {
    return static_cast<uint64_t>(info.frameCount) * static_cast<uint64_t>(info.channels) *
           static_cast<uint64_t>(info.bitsPerSample / 8);
}

} // namespace

void CSoundAsset::setWaveData(const unsigned char* data, unsigned int size) {
    // A null pointer is treated as empty data, whatever size says.
    if (!data)
        size = 0;
    // A fresh buffer: `data` may point into the current one.
    CPayloadVector<unsigned char> copy(size);
    CPageWarmer::warm(copy.data(), copy.size());
    if (size > 0)
        std::memcpy(copy.data(), data, size);
    m_data = std::move(copy);
}

bool CSoundAsset::validate() {
    return isPlayable(m_info) && expectedDataSize(m_info) == m_data.size();
}

bool CSoundAsset::load(IFileObject* file) {
    CFileReader reader(file);
    CSampleInfo info;
    if (!reader.readU32(info.frameCount) || !reader.readI32(info.channels) ||
        !reader.readI32(info.sampleRate) || !reader.readI32(info.bitsPerSample))
        return false;
    // Everything after the 16-byte header is taken as sample data; its size is not checked against
    // frameCount here.
    CPayloadVector<unsigned char> data(static_cast<size_t>(reader.remaining()));
    CPageWarmer::warm(data.data(), data.size());
    if (!reader.readBytes(data.data(), data.size()))
        return false;
    m_info = info;
    m_data = std::move(data);
    return true;
}

bool CSoundAsset::save(IFileObject* file) {
    CFileWriter writer(file);
    writer.writeU32(m_info.frameCount);
    writer.writeI32(m_info.channels);
    writer.writeI32(m_info.sampleRate);
    writer.writeI32(m_info.bitsPerSample);
    writer.writeBytes(m_data.data(), m_data.size());
    return writer.ok();
}

} // namespace Tavrix
