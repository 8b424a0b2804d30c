/*
 * Turns a mono float signal into the bytes of a WAV, MP3 or Ogg Vorbis file, built whole in
 * memory, and puts such bytes on disk as a separate step. A caller goes through encode, which
 * picks the encoder from the effect's format, and hands the result to writeFile. Each MP3 or Ogg
 * call sets up its own library state and releases it on every way out, exceptions included, so
 * calls share nothing. The two compressed formats refuse an empty signal, and library failures
 * surface as std::runtime_error.
 */
#include "audio_files.hpp"

#include "effects.hpp"

#include <lame/lame.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace ws::synth {

// The scale is 32767 on both sides, so 1.0 becomes 32767 and -1.0 becomes -32767. Clamping comes
// before the cast: 1.2 scales to 39320, which would not fit an int16_t, and is held at 32767.
std::vector<std::int16_t> toPcm16(const Signal& s) {
    std::vector<std::int16_t> out(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double v = std::round(static_cast<double>(s[i]) * 32767.0);
        out[i] = static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
    }
    return out;
}

namespace {

// Low byte first, whatever the host's byte order, as RIFF wants it.
void put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// The array type admits only four-character literals; the fifth element is the terminator, which
// is not written.
void putTag(Bytes& b, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

struct LameDeleter {
    void operator()(lame_global_flags* g) const { lame_close(g); }
};

// CRC-16 as the LAME tag uses it (polynomial 0x8005, reflected, start 0).
std::uint16_t lameCrc(const std::uint8_t* data, std::size_t size) {
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // The low bit leaves first, so the constant is 0x8005 with its bits mirrored. A single
        // byte 0x01 gives 0xC0C1.
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

// Adds `extraDelay` and `extraPadding` samples to the encoder delay and padding
// recorded in the LAME tag of the info frame at the start of `mp3`, and
// renews the tag's CRC. Layout from the start of the "Xing"/"Info" marker:
// the LAME extension starts 120 bytes in, its two 12-bit fields of delay and
// padding sit at 141, and the CRC of every frame byte before it at 154.
void enlargeDelayAndPadding(Bytes& mp3, std::size_t extraDelay, std::size_t extraPadding) {
    // The marker's offset varies with the length of the frame's side information, so it is
    // searched for near the start. Without a match the loop ends with xing + 4 past searchEnd,
    // which the check below turns into an exception.
    const std::size_t searchEnd = std::min<std::size_t>(mp3.size(), 64);
    std::size_t xing = 0;
    for (; xing + 4 <= searchEnd; ++xing) {
        if (std::equal(mp3.begin() + xing, mp3.begin() + xing + 4, "Xing") ||
            std::equal(mp3.begin() + xing, mp3.begin() + xing + 4, "Info")) {
            break;
        }
    }
    if (xing + 4 > searchEnd || mp3.size() < xing + 156 || !std::equal(mp3.begin() + xing + 120,
                                                                        mp3.begin() + xing + 124, "LAME")) {
        throw std::runtime_error("the MP3 has no LAME tag to record the loop's delay in");
    }
    std::uint8_t* field = mp3.data() + xing + 141;
    // Two 12-bit numbers share three bytes, the middle one split between them. Bytes 24 03 E8 hold
    // delay 0x240 (576) and padding 0x3E8 (1000); adding 1152 to each gives 0x6C0 and 0x868,
    // stored as 6C 08 68.
    const std::size_t delay = (field[0] << 4) | (field[1] >> 4);
    const std::size_t padding = ((field[1] & 0x0F) << 8) | field[2];
    const std::size_t newDelay = delay + extraDelay;
    const std::size_t newPadding = padding + extraPadding;
    if (newDelay > 0xFFF || newPadding > 0xFFF) throw std::runtime_error("loop context too long for the LAME tag");
    field[0] = static_cast<std::uint8_t>(newDelay >> 4);
    field[1] = static_cast<std::uint8_t>(((newDelay & 0x0F) << 4) | (newPadding >> 8));
    field[2] = static_cast<std::uint8_t>(newPadding & 0xFF);
    // The CRC covers the fields just changed, so it must come after them. It is stored high byte
    // first.
    const std::uint16_t crc = lameCrc(mp3.data(), xing + 154);
    mp3[xing + 154] = static_cast<std::uint8_t>(crc >> 8);
    mp3[xing + 155] = static_cast<std::uint8_t>(crc & 0xFF);
}

}  // namespace

Bytes encodeWav(const Signal& s) {
    const auto pcm = toPcm16(s);
    const std::uint16_t channels = 1;
    const std::uint16_t bits = 16;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * sizeof(std::int16_t));
    Bytes b;
    b.reserve(44 + dataBytes);
    putTag(b, "RIFF");
    // The RIFF size leaves out its own eight-byte header: 4 bytes for WAVE, 24 for the format
    // chunk and 8 for the data chunk's header make 36. An empty signal gives a valid 44-byte file
    // with no samples.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, channels);
    put32(b, kSampleRate);
    put32(b, kSampleRate * channels * bits / 8);
    put16(b, channels * bits / 8);
    put16(b, bits);
    putTag(b, "data");
    put32(b, dataBytes);
    for (std::int16_t v : pcm) put16(b, static_cast<std::uint16_t>(v));
    return b;
}

Bytes encodeMp3(const Signal& loop, const Mp3Settings& settings) {
    if (loop.empty()) throw std::runtime_error("cannot encode an empty signal");
    // For a loop: its last kLoopContext samples, the loop, its first ones.
    const std::size_t context = settings.loop ? kLoopContext : 0;
    Signal s(loop.size() + 2 * context);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Wraps around the loop, even one shorter than the context. With 1000 samples and a
        // context of 1152, i = 0 reads sample 848 and i = 1152 reads sample 0, where the real
        // period begins. Adding twice the length keeps the unsigned subtraction from going below
        // zero. With no context this is a plain copy.
        s[i] = loop[(i + loop.size() * 2 - context % loop.size()) % loop.size()];
    }

    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) throw std::runtime_error("LAME could not be initialised");
    lame_global_flags* g = lame.get();
    lame_set_num_channels(g, 1);
    lame_set_mode(g, MONO);
    lame_set_in_samplerate(g, kSampleRate);
    // Set explicitly because LAME may otherwise choose a lower output rate, which would change the
    // number of samples.
    lame_set_out_samplerate(g, kSampleRate);
    lame_set_VBR(g, vbr_mtrh);
    lame_set_VBR_quality(g, static_cast<float>(settings.vbrQuality));
    lame_set_quality(g, 2);
    // The info tag holds the delay and padding a gapless decoder trims.
    lame_set_bWriteVbrTag(g, 1);
    // An ID3 tag in front would move the info frame away from byte 0, where the code below
    // overwrites it and starts its CRC.
    lame_set_write_id3tag_automatic(g, 0);
    if (lame_init_params(g) < 0) throw std::runtime_error("LAME rejected the encoder settings");

    Bytes out;
    const int chunk = 8192;
    // Worst case from lame.h: 1.25 * samples + 7200.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(chunk * 5 / 4 + 7200));
    for (std::size_t pos = 0; pos < s.size(); pos += chunk) {
        const int n = static_cast<int>(std::min<std::size_t>(chunk, s.size() - pos));
        // The IEEE float variant takes samples in the range -1 to 1. LAME holds samples back until
        // it can finish a frame, so a result of 0 is normal.
        const int written = lame_encode_buffer_ieee_float(g, s.data() + pos, nullptr, n, buffer.data(),
                                                          static_cast<int>(buffer.size()));
        if (written < 0) throw std::runtime_error("LAME failed to encode (" + std::to_string(written) + ")");
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    const int flushed = lame_encode_flush(g, buffer.data(), static_cast<int>(buffer.size()));
    if (flushed < 0) throw std::runtime_error("LAME failed to flush (" + std::to_string(flushed) + ")");
    out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);

    // LAME left an empty first frame for the tag; put the final tag there.
    std::vector<unsigned char> tag(4096);
    // Asked for only after the flush, when the totals that go into the tag are final. LAME returns
    // the size it needs if the buffer is too small, hence the comparison with tag.size().
    const std::size_t tagSize = lame_get_lametag_frame(g, tag.data(), tag.size());
    if (tagSize == 0 || tagSize > tag.size() || tagSize > out.size()) {
        throw std::runtime_error("LAME produced no info tag");
    }
    std::copy(tag.begin(), tag.begin() + static_cast<std::ptrdiff_t>(tagSize), out.begin());
    // Must follow the copy, which would otherwise overwrite the enlarged values.
    if (context > 0) enlargeDelayAndPadding(out, context, context);
    return out;
}

namespace {

// The libvorbis and libogg states of one encoding, cleared in reverse order
// of their set-up whatever happens between.
struct VorbisEncoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Each flag is raised right after its set-up, so the destructor clears only what exists; info
    // and comment are always set up by the constructor.
    bool dspReady = false, blockReady = false, streamReady = false;

    VorbisEncoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~VorbisEncoder() {
        if (streamReady) ogg_stream_clear(&stream);
        if (blockReady) vorbis_block_clear(&block);
        if (dspReady) vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // A copy would clear the same library memory twice.
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;
};

void appendPage(Bytes& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

Bytes encodeOgg(const Signal& s, const OggSettings& settings) {
    if (s.empty()) throw std::runtime_error("cannot encode an empty signal");
    VorbisEncoder e;
    if (vorbis_encode_init_vbr(&e.info, 1, kSampleRate, settings.quality) != 0) {
        throw std::runtime_error("libvorbis rejected the encoder settings");
    }
    if (vorbis_analysis_init(&e.dsp, &e.info) != 0) throw std::runtime_error("libvorbis could not start");
    e.dspReady = true;
    vorbis_block_init(&e.dsp, &e.block);
    e.blockReady = true;
    // Any fixed serial number: one stream per file.
    ogg_stream_init(&e.stream, 0x5753);
    e.streamReady = true;

    Bytes out;
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    // The headers on pages of their own, as the Vorbis mapping asks.
    while (ogg_stream_flush(&e.stream, &page) != 0) appendPage(out, page);

    // Moves everything the encoder has ready through to out: blocks are analysed, the bitrate
    // manager releases packets, and the stream gathers them into pages. Only full enough pages
    // come out here; the rest waits for the final flush.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
                ogg_stream_packetin(&e.stream, &packet);
                while (ogg_stream_pageout(&e.stream, &page) != 0) appendPage(out, page);
            }
        }
    };
    const std::size_t chunk = 4096;
    for (std::size_t pos = 0; pos < s.size(); pos += chunk) {
        const std::size_t n = std::min(chunk, s.size() - pos);
        // Requested anew for each chunk, since the library may move its buffer between calls.
        // Channel 0 is the only one.
        float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
        std::copy(s.begin() + static_cast<std::ptrdiff_t>(pos), s.begin() + static_cast<std::ptrdiff_t>(pos + n),
                  buffer[0]);
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
        drain();
    }
    // Without this call the last blocks would stay in the encoder, and the stream would lack its
    // end mark and the final position that trims it to the exact length.
    vorbis_analysis_wrote(&e.dsp, 0);  // the end of the stream
    drain();
    while (ogg_stream_flush(&e.stream, &page) != 0) appendPage(out, page);
    return out;
}

Bytes encode(const Effect& effect, const Signal& finished) {
    switch (effect.format) {
        case FileFormat::Wav:
            return encodeWav(finished);
        case FileFormat::Mp3:
            // Only MP3 needs to know about looping; vbrQuality keeps its default.
            return encodeMp3(finished, {.loop = effect.loops});
        case FileFormat::Ogg:
            return encodeOgg(finished, {.quality = effect.oggQuality});
    }
    // Reached only by a value outside the enumerators handled above.
    throw std::runtime_error("unknown file format");
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::path temp = path;
    // Appended to the full name, as in menu.ogg.part, so the temporary file sits in the target's
    // directory and the rename stays within one file system.
    temp += ".part";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f) throw std::runtime_error("cannot open " + temp.string() + " for writing");
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f) throw std::runtime_error("cannot write " + temp.string());
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) throw std::runtime_error("cannot move " + temp.string() + " to " + path.string() + ": " + ec.message());
}

}  // namespace ws::synth
