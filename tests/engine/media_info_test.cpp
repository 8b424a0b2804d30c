/*
 * Builds small WAV, MP3, Ogg, PNG and JPEG files byte by byte in strings and checks what the media
 * readers report for them: picture size and opacity, sound length, and whether a sound is cut off.
 * Small makers compose each format from the inside out, tables of named cases pair the bytes with
 * the readings expected, and parameterized tests run through the tables. The tests over unreadable
 * files, pictures and sounds go through `readAll`, which puts four readers on the same bytes, so a
 * picture is also shown to the sound reader and the reverse. The last tests write files to disk
 * and hold the path-taking functions against the in-memory ones.
 */
#include "engine/media_info.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <string>
#include <vector>

using namespace eng;
namespace fs = std::filesystem;

namespace {

// ------------------------------------------------------------ file makers

std::string be16(uint32_t v) { return {char(v >> 8), char(v)}; }
// Both halves go through be16, whose casts to char keep the low eight bits: be32(100000) gives 00
// 01 86 A0.
std::string be32(uint32_t v) { return be16(v >> 16) + be16(v & 0xffff); }
std::string le16(uint32_t v) { return {char(v), char(v >> 8)}; }
std::string le32(uint32_t v) { return le16(v & 0xffff) + le16(v >> 16); }
std::string zeros(size_t n) { return std::string(n, '\0'); }

// WAV: RIFF chunks given with whatever length they claim.
std::string chunk(const std::string& id, uint32_t claimedLength, const std::string& body) {
  // The claimed length is written as given and no pad byte follows, so a case can state a length
  // that its body does not have.
  return id + le32(claimedLength) + body;
}
std::string chunk(const std::string& id, const std::string& body) {
  // RIFF chunks start on even offsets, so an odd body gets a zero byte that its length does not
  // count: "abc" claims 3 but takes up 4.
  return chunk(id, uint32_t(body.size()), body) + (body.size() % 2 ? std::string(1, '\0') : "");
}
std::string fmtBody(uint32_t channels, uint32_t rate, uint32_t bits) {
  // One sample across all channels, in bytes. For mono 16-bit at 8000 Hz it is 2, which makes the
  // byte rate 16000; sound lengths follow from that rate.
  const uint32_t block = channels * bits / 8;
  return le16(1) + le16(channels) + le32(rate) + le32(rate * block) + le16(block) + le16(bits);
}
// The RIFF length counts the four bytes of "WAVE" and all chunks, but not its own eight-byte
// header.
std::string wav(const std::string& chunks) { return "RIFF" + le32(uint32_t(4 + chunks.size())) + "WAVE" + chunks; }
// 8 kHz mono 16-bit: 16000 bytes a second.
const std::string kFmt = chunk("fmt ", fmtBody(1, 8000, 16));

// MP3: frames of the header bytes given, zero-filled to their length. The
// default is MPEG-1 layer III, 128 kbit/s, 44.1 kHz, joint stereo, no CRC:
// 417 bytes and 1152 samples a frame.
std::string mpegFrame(uint8_t b1 = 0xFB, uint8_t b2 = 0x90, uint8_t b3 = 0x44, size_t length = 417) {
  // `length` includes these four header bytes and must be at least 4, because the subtraction
  // below is unsigned. The default follows from 144 * 128000 / 44100 = 417.96, rounded down as the
  // header's padding bit is clear.
  std::string f{char(0xFF), char(b1), char(b2), char(b3)};
  return f + zeros(length - 4);
}
std::string mpegFrames(int n, uint8_t b1 = 0xFB, uint8_t b2 = 0x90, uint8_t b3 = 0x44, size_t length = 417) {
  std::string s;
  // Frames lie back to back, so each header sits exactly where the length of the frame before it
  // says. A `length` that disagrees with the header bytes would break that chain.
  for (int i = 0; i < n; ++i) s += mpegFrame(b1, b2, b3, length);
  return s;
}
// A first frame without audio whose LAME tag gives 576 samples of delay and
// 576 of padding.
std::string infoFrame() {
  std::string f = mpegFrame();
  const size_t tag = 4 + 32;  // header, stereo side information
  // The four zero flag bytes say that none of the optional fields follow, so the LAME tag comes
  // directly after these eight bytes.
  f.replace(tag, 8, "Info" + be32(0));
  f.replace(tag + 8, 9, "LAME3.100");
  // Delay and padding are 12 bits each, packed into three bytes at offset 21 of the LAME tag: 24
  // 02 40 splits into 0x240 and 0x240, which is 576 twice. Together they make 1152 samples,
  // exactly one frame.
  f.replace(tag + 8 + 21, 3, std::string{char(0x24), char(0x02), char(0x40)});
  return f;
}
std::string id3(uint32_t size, uint8_t lastSizeByte) {
  // An ID3 size holds seven bits a byte with the top bit clear, so 100000 becomes 00 06 0D 20. The
  // last byte is passed separately to let a case break that rule: 0x94 is 20 with the top bit set.
  return std::string("ID3\x03\x00\x00", 6) + std::string{char((size >> 21) & 0x7f), char((size >> 14) & 0x7f),
                                                         char((size >> 7) & 0x7f), char(lastSizeByte)};
}
std::string id3(uint32_t size) { return id3(size, uint8_t(size & 0x7f)); }

// Ogg: pages of one segment each (bodies under 255 bytes), the first with a
// Vorbis identification header.
std::string oggPage(uint64_t granule, const std::string& body, uint32_t serial = 7) {
  // The fixed header is 27 bytes and the one-entry segment table makes it 28, which the cases that
  // cut a page rely on. Page sequence number and checksum stay zero, so a reader that verified
  // either would refuse these files.
  return "OggS" + std::string(2, '\0') + le32(uint32_t(granule)) + le32(uint32_t(granule >> 32)) + le32(serial) +
         le32(0) + le32(0) + char(1) + char(body.size()) + body;
}
// The sample rate starts at byte 12 of this body, or byte 40 of its page. Cutting the page to 40
// bytes therefore leaves everything up to the rate but not the rate itself.
std::string vorbisId(uint32_t rate) { return std::string("\x01vorbis", 7) + le32(0) + char(1) + le32(rate) + zeros(15); }
// Headers, then audio pages; the last ends at `samples`.
std::string ogg(uint32_t rate, uint64_t samples) {
  // Both header pages stand at position 0. The middle page gives a smaller position than the last,
  // so taking the wrong page would halve the length.
  return oggPage(0, vorbisId(rate)) + oggPage(0, "comments") + oggPage(samples / 2, zeros(100)) +
         oggPage(samples, zeros(100));
}
// All 64 bits set is Ogg's mark for a page on which no packet ends, so it must not be read as a
// huge position.
constexpr uint64_t kNoGranule = ~uint64_t(0);

// PNG: signature and the IHDR chunk.
std::string png(uint32_t w, uint32_t h, uint32_t ihdrLength = 13, const std::string& name = "IHDR") {
  // The whole is 33 bytes: 8 of signature, 8 of length and name, 13 of IHDR data and a zero
  // checksum. Width ends at byte 20, so a cut there loses the height. `ihdrLength` changes only
  // the claim, not the data.
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(ihdrLength) + name + be32(w) + be32(h) +
         std::string("\x08\x06\x00\x00\x00", 5) + zeros(4);
}

// JPEG: marker segments; a segment's length counts its own two bytes.
const std::string kSoi = "\xFF\xD8";
std::string segment(uint8_t marker, const std::string& body) {
  // An empty body gives length 2, the smallest valid value. Lengths 0 and 1 have to be written by
  // hand, as the unreadable cases do.
  return std::string{char(0xFF), char(marker)} + be16(uint32_t(body.size() + 2)) + body;
}
std::string frameHeader(uint8_t marker, uint32_t w, uint32_t h, int components = 3) {
  // Height comes before width in a JPEG frame header, so a reader that swaps them fails on every
  // picture here that is not square. Three components make a body of 15 bytes.
  std::string body = "\x08" + be16(h) + be16(w) + char(components);
  for (int c = 0; c < components; ++c) body += std::string{char(c + 1), char(0x11), char(0)};
  return segment(marker, body);
}
// The explicit count of 14 keeps the zero bytes; without it the string would end after "JFIF".
const std::string kJfif = segment(0xE0, std::string("JFIF\0\x01\x02\x00\x00\x01\x00\x01\x00\x00", 14));
const std::string kQuantTable = segment(0xDB, zeros(65));

std::string randomBytes(size_t n) {
  // The seed is fixed and the standard defines this generator's output, so a failing case fails
  // again with the same bytes.
  std::mt19937 gen(20240611);
  std::string s(n, '\0');
  for (auto& c : s) c = char(gen());
  return s;
}

// --------------------------------------------------------------- readers

struct Readings {
  ImageHeader header;
  std::optional<Size> image, png;
  std::optional<double> sound;
};

// Every reader on the bytes, on a thread of its own: a reader still busy
// after ten seconds has hung on the file, and the test program stops there
// with a line naming the case rather than waiting forever.
Readings readAll(const std::string& bytes, const std::string& caseName) {
  // The task borrows `bytes` by reference, which holds because this function does not return
  // before the task has finished.
  auto task = std::async(std::launch::async, [&bytes] {
    return Readings{readImageHeaderOf(bytes), imageSizeOf(bytes), pngSizeOf(bytes), soundLengthMsOf(bytes)};
  });
  if (task.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    std::fprintf(stderr, "media reader hung on case %s\n", caseName.c_str());
    // A failed assertion would not be enough: the destructor of a future from std::async waits for
    // its thread, so leaving this function would hang as well.
    std::abort();
  }
  return task.get();
}

struct FileCase {
  std::string name;
  std::string bytes;
};
// Keeps raw file bytes, zeros and control characters included, out of the messages of failed
// tests.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name << " (" << c.bytes.size() << " bytes)"; }
std::string caseName(const ::testing::TestParamInfo<FileCase>& info) { return info.param.name; }

// ------------------------------------------------------- unreadable files

std::vector<FileCase> unreadableFiles() {
  // The near-4 GiB lengths aim at 32-bit overflow. A first chunk's body starts at offset 20, and
  // 20 + 0xFFFFFFF8 wraps to 12, the start of the same chunk, so a careless reader would loop
  // there for good. The LIST chunk starts at 36 with its body at 44; 0xFFFFFFF7 plus a pad byte
  // leads from 44 back to 36.
  return {
      {"Empty", ""},
      {"RandomBytes", randomBytes(4096)},
      {"WavHeaderCutOff", std::string("RIFF\x24\0\0\0WA", 10)},
      {"WavFmtLengthFFFFFFF8", wav(chunk("fmt ", 0xFFFFFFF8, fmtBody(1, 8000, 16)) + chunk("data", zeros(64)))},
      {"WavFmtLengthFFFFFFFF", wav(chunk("fmt ", 0xFFFFFFFF, fmtBody(1, 8000, 16)) + chunk("data", zeros(64)))},
      {"WavOtherChunkLengthWrapsWithPad", wav(kFmt + chunk("LIST", 0xFFFFFFF7, zeros(32)) + chunk("data", zeros(64)))},
      {"WavDataLengthFFFFFFF8", wav(kFmt + chunk("data", 0xFFFFFFF8, zeros(64)))},
      {"WavDataLengthFFFFFFFF", wav(kFmt + chunk("data", 0xFFFFFFFF, zeros(64)))},
      {"WavFmtTooShort", wav(chunk("fmt ", zeros(8)) + chunk("data", zeros(64)))},
      {"WavFmtCutOff", wav(chunk("fmt ", 16, fmtBody(1, 8000, 16).substr(0, 6)))},
      {"WavZeroByteRate", wav(chunk("fmt ", le16(1) + le16(1) + le32(8000) + le32(0) + le16(2) + le16(16)) +
                              chunk("data", zeros(64)))},
      {"WavDataBeforeFmt", wav(chunk("data", zeros(64)) + kFmt)},
      {"WavOddChunkAtEndWithoutPad", wav(kFmt + chunk("LIST", 5, "abcde"))},
      {"WavNoDataChunk", wav(kFmt)},
      {"Id3SizePastEnd", id3(100000) + zeros(20) + mpegFrames(10)},
      {"Id3SizeNotSevenBitsAByte", id3(20, 0x94) + zeros(20) + mpegFrames(10)},
      {"Id3HeaderCutOff", "ID3\x03\x00"},
      {"Mp3ReservedVersion", mpegFrames(10, 0xEB)},
      {"Mp3ReservedLayer", mpegFrames(10, 0xF9)},
      {"Mp3ReservedSampleRate", mpegFrames(10, 0xFB, 0x9C)},
      {"Mp3ReservedEmphasis", mpegFrames(10, 0xFB, 0x90, 0x46)},
      {"Mp3BadBitrate", mpegFrames(10, 0xFB, 0xF0)},
      {"Mp3StraySyncInOtherData", mpegFrame() + randomBytes(600)},
      {"Mp3OnlyFrameCutOff", mpegFrame().substr(0, 200)},
      {"Mp3InfoFrameAlone", infoFrame()},
      {"OggNotVorbis", oggPage(0, std::string("OpusHead", 8) + zeros(20)) + oggPage(48000, zeros(10))},
      {"OggZeroSampleRate", ogg(0, 44100)},
      {"OggIdentificationCutOff", oggPage(0, vorbisId(44100)).substr(0, 40)},
      {"OggNoPageGivesAPosition", oggPage(kNoGranule, vorbisId(44100)) + oggPage(kNoGranule, zeros(100))},
      {"OggPositionOverTwoToThe53", ogg(44100, (uint64_t(1) << 53) + 1)},
      {"PngCutOff", png(16, 8).substr(0, 20)},
      {"PngZeroWidth", png(0, 8)},
      {"PngSideOverTwoToThe31", png(0x80000000u, 8)},
      {"PngIhdrWrongLength", png(16, 8, 12)},
      {"PngFirstChunkNotIhdr", png(16, 8, 13, "IDAT")},
      {"JpegOnlyStartOfImage", kSoi},
      {"JpegSegmentLength0", kSoi + "\xFF\xE0" + be16(0) + frameHeader(0xC0, 16, 8)},
      {"JpegSegmentLength1", kSoi + "\xFF\xE0" + be16(1) + frameHeader(0xC0, 16, 8)},
      {"JpegSegmentPastEnd", kSoi + "\xFF\xE1" + be16(0xFFFF) + zeros(100)},
      {"JpegFrameHeaderCutOff", kSoi + kJfif + frameHeader(0xC0, 16, 8).substr(0, 9)},
      {"JpegFrameHeaderTooShortForComponents", kSoi + segment(0xC0, "\x08" + be16(8) + be16(16) + "\x03")},
      {"JpegFrameHeaderZeroHeight", kSoi + frameHeader(0xC0, 16, 0)},
      {"JpegScanBeforeFrameHeader", kSoi + segment(0xDA, zeros(10)) + frameHeader(0xC0, 16, 8)},
      {"JpegEndBeforeFrameHeader", kSoi + kJfif + "\xFF\xD9" + frameHeader(0xC0, 16, 8)},
      {"JpegNoMarkerBetweenSegments", kSoi + kJfif + "xx" + frameHeader(0xC0, 16, 8)},
  };
}

// Some of these files hold good data behind the bad part, such as ten sound MP3 frames after a
// broken ID3 tag or a valid JPEG frame header after a bad segment. A reader must give up there
// rather than search on.
class UnreadableFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(UnreadableFile, EveryReaderGivesNothing) {
  // One valid MP3 frame followed by random bytes must also give nothing, so a single sync is no
  // proof of a sound. An Ogg whose last position is 2^53 + 1, the first whole number a double
  // cannot hold, must not fall back to its earlier page.
  const Readings r = readAll(GetParam().bytes, GetParam().name);
  EXPECT_FALSE(r.header.size);
  EXPECT_FALSE(r.header.tooLarge);
  EXPECT_FALSE(r.image);
  EXPECT_FALSE(r.png);
  // The streamed value is evaluated only when the expectation fails, and then `sound` holds one,
  // so the dereference is valid.
  EXPECT_FALSE(r.sound) << *r.sound;
}

INSTANTIATE_TEST_SUITE_P(MediaInfo, UnreadableFile, ::testing::ValuesIn(unreadableFiles()), caseName);

// ---------------------------------------------------------------- pictures

struct PictureCase {
  std::string name;
  std::string bytes;
  // The size the header claims, which is expected in `header.size` even when the picture is too
  // large to accept.
  double width, height;
  bool tooLarge;
  bool isPng;
};
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

std::vector<PictureCase> pictures() {
  // The limit is tested from both sides: 8192 a side passes and 8193 is refused though the other
  // side is 10. Markers C4 and CC lie among the frame header markers C0 to CF but hold tables, so
  // a reader that took the whole range as frames would read a size out of zeros.
  return {
      {"Png16x8", png(16, 8), 16, 8, false, true},
      {"PngLargestAccepted", png(8192, 8192), 8192, 8192, false, true},
      {"PngOneSideOneTooWide", png(8193, 10), 8193, 10, true, true},
      {"PngClaims100000Square", png(100000, 100000), 100000, 100000, true, true},
      {"JpegBaseline640x480", kSoi + kJfif + kQuantTable + frameHeader(0xC0, 640, 480) + segment(0xC4, zeros(30)),
       640, 480, false, false},
      {"JpegProgressiveAfterFillBytes", kSoi + "\xFF\xFF" + kJfif + frameHeader(0xC2, 300, 200, 1), 300, 200, false,
       false},
      {"JpegTablesBeforeFrameAreSkipped", kSoi + segment(0xC4, zeros(40)) + segment(0xCC, zeros(4)) +
                                              frameHeader(0xC1, 33, 44),
       33, 44, false, false},
      {"JpegClaims65535Square", kSoi + frameHeader(0xC0, 65535, 65535), 65535, 65535, true, false},
  };
}

class PictureHeader : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureHeader, GivesClaimedSizeAndRefusesTooLarge) {
  const auto& c = GetParam();
  const Readings r = readAll(c.bytes, c.name);
  // Stops the test here when there is no size, since the next lines dereference it.
  ASSERT_TRUE(r.header.size);
  EXPECT_EQ(r.header.size->width, c.width);
  EXPECT_EQ(r.header.size->height, c.height);
  EXPECT_EQ(r.header.tooLarge, c.tooLarge);
  // A picture over the limit still reports its size and `tooLarge` through the header, while the
  // plain size functions return nothing. A caller of those cannot tell too large from unreadable.
  EXPECT_EQ(r.image.has_value(), !c.tooLarge);
  EXPECT_EQ(r.png.has_value(), !c.tooLarge && c.isPng);
  if (r.image) {
    EXPECT_EQ(r.image->width, c.width);
  }
  EXPECT_FALSE(r.sound);
}

INSTANTIATE_TEST_SUITE_P(MediaInfo, PictureHeader, ::testing::ValuesIn(pictures()),
                         [](const auto& info) { return info.param.name; });

TEST(PictureHeaderWindow, JpegFrameHeaderIsLookedForInTheFirstTwoMegabytes) {
  auto withPadding = [](int segments) {
    // A segment's length field holds at most 0xFFFF including its own two bytes, so each of these
    // takes 65537 bytes with its marker. 31 of them come to 2031647 bytes, below the 2097152 of 2
    // MiB, and 33 to 2162721, above it.
    std::string s = kSoi;
    for (int i = 0; i < segments; ++i) s += segment(0xE1, zeros(0xFFFF - 2));
    return s + frameHeader(0xC0, 16, 8);
  };
  EXPECT_TRUE(imageSizeOf(withPadding(31)));   // frame header ends before 2 MiB
  EXPECT_FALSE(imageSizeOf(withPadding(33)));  // and after
}

// Whether a picture's header promises no see-through pixel: a JPEG, or a
// PNG of a colour type without alpha and no transparent colour before its
// pixels. Anything it cannot tell is taken as see-through.
struct OpacityCase {
  std::string name;
  std::string bytes;
  bool opaque;
};
void PrintTo(const OpacityCase& c, std::ostream* os) { *os << c.name; }

// A PNG of a colour type, with the chunks given after its IHDR (each a
// name and a body; lengths and CRCs as a reader skips them).
std::string pngOf(char colourType, const std::vector<std::pair<std::string, std::string>>& chunks) {
  // The picture is always 16 by 8 at 8 bits a channel, so only the colour type and the later
  // chunks decide opacity. The IHDR chunk ends at byte 33.
  std::string s = std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(16) + be32(8) +
                  std::string{'\x08', colourType, 0, 0, 0} + zeros(4);
  for (auto& [name, body] : chunks) s += be32(uint32_t(body.size())) + name + body + zeros(4);
  return s;
}

std::vector<OpacityCase> opacities() {
  const std::pair<std::string, std::string> pixels{"IDAT", zeros(20)}, text{"tEXt", "Title\0x"},
      transparency{"tRNS", zeros(6)};
  // A cut at 40 bytes leaves 7 after IHDR, less than one chunk's length and name, so a tRNS chunk
  // can no longer be ruled out and the answer must be false. The chunk claiming 1000 bytes with 10
  // present is the same doubt in another form.
  return {
      {"TruecolourPng", pngOf(2, {text, pixels}), true},
      {"GreyPng", pngOf(0, {pixels}), true},
      {"PalettePng", pngOf(3, {{"PLTE", zeros(6)}, pixels}), true},
      {"TruecolourPngWithATransparentColour", pngOf(2, {transparency, pixels}), false},
      {"PalettePngWithTransparentEntries", pngOf(3, {{"PLTE", zeros(6)}, transparency, pixels}), false},
      {"PngWithAlpha", pngOf(6, {pixels}), false},
      {"GreyPngWithAlpha", pngOf(4, {pixels}), false},
      {"TruecolourPngCutOffBeforeItsPixels", pngOf(2, {text, pixels}).substr(0, 40), false},
      {"TruecolourPngWithAChunkLongerThanTheFile", pngOf(2, {}) + be32(1000) + "tEXt" + zeros(10), false},
      {"Jpeg", kSoi + kJfif + frameHeader(0xC0, 16, 8), true},
  };
}

class PictureOpacity : public ::testing::TestWithParam<OpacityCase> {};

TEST_P(PictureOpacity, IsPromisedOnlyWhereNoPixelCanBeSeeThrough) {
  const ImageHeader h = readImageHeaderOf(GetParam().bytes);
  // A doubtful or damaged later chunk costs only the promise of opacity; the size from IHDR must
  // still be there.
  ASSERT_TRUE(h.size);
  EXPECT_EQ(h.opaque, GetParam().opaque);
}

INSTANTIATE_TEST_SUITE_P(MediaInfo, PictureOpacity, ::testing::ValuesIn(opacities()),
                         [](const auto& info) { return info.param.name; });

// ------------------------------------------------------------------ sounds

struct SoundCase {
  std::string name;
  std::string bytes;
  double ms;
  // Left out of the rows for whole files, which then expect false.
  bool cutOff = false;
};
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

std::vector<SoundCase> sounds() {
  // About 26.12 ms. An MPEG-2 frame at 22050 Hz has 576 samples and lasts just as long.
  const double frameMs = 1152 * 1000.0 / 44100;
  // WAV lengths follow from 16 bytes a millisecond: 8000 bytes are 500 ms and 1601 bytes 100.0625
  // ms. The Info frame adds no audio and its tag removes 1152 samples, so ten frames behind it
  // count as nine. The Ogg page of serial 9 would give 10 seconds if streams were mixed.
  return {
      {"WavHalfSecond", wav(kFmt + chunk("data", zeros(8000))), 500},
      {"WavOddChunkBeforeData", wav(kFmt + chunk("LIST", "abc") + chunk("data", zeros(1600))), 100},
      {"WavOddDataAtEndWithoutPad", wav(kFmt + chunk("data", 1601, zeros(1601))), 1601 / 16.0},
      {"WavEmptyData", wav(kFmt + chunk("data", "")), 0},
      {"Mp3TenFrames", mpegFrames(10), 10 * frameMs},
      {"Mp3Mpeg2At22050", mpegFrames(10, 0xF3, 0x80, 0x44, 208), 10 * 576 * 1000.0 / 22050},
      {"Mp3AfterId3Tag", id3(20) + zeros(20) + mpegFrames(10), 10 * frameMs},
      {"Mp3JunkBeforeFirstFrame", randomBytes(300) + mpegFrames(10), 10 * frameMs},
      {"Mp3CutOffLastFrameNotCounted", mpegFrames(10) + mpegFrame().substr(0, 100), 10 * frameMs, true},
      {"Mp3LameTagTrimsDelayAndPadding", infoFrame() + mpegFrames(10), 9 * frameMs},
      {"OggLastPagePosition", ogg(44100, 44100), 1000},
      {"OggAt22050", ogg(22050, 11025), 500},
      {"OggPageWithoutPositionKeepsTheLastOne", ogg(44100, 88200) + oggPage(kNoGranule, zeros(50)), 2000},
      {"OggOtherStreamIgnored", ogg(44100, 44100) + oggPage(441000, zeros(10), 9), 1000},
      {"OggCutOffLastPageNotCounted", ogg(44100, 44100) + oggPage(88200, zeros(100)).substr(0, 60), 1000, true},
      {"OggCutOffSegmentTable", ogg(44100, 44100) + oggPage(88200, zeros(100)).substr(0, 27), 1000, true},
  };
}

class SoundLength : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundLength, CountsOnePlay) {
  const auto& c = GetParam();
  const Readings r = readAll(c.bytes, c.name);
  ASSERT_TRUE(r.sound);
  EXPECT_NEAR(*r.sound, c.ms, 1e-6);
  EXPECT_FALSE(r.header.size);
  // A cut-off sound keeps the length of its complete frames or pages, and this separate answer
  // tells that something is missing.
  EXPECT_EQ(soundCutOffOf(c.bytes), c.cutOff);
}

TEST(SoundCutOff, AWavWhoseDataIsShorterThanItsChunkSaysIsCutOff) {
  const std::string whole = wav(kFmt + chunk("data", zeros(8000)));
  EXPECT_FALSE(soundCutOffOf(whole));
  // The data chunk still claims 8000 bytes but 7000 are left. The text below is no sound at all,
  // and that must not count as cut off.
  EXPECT_TRUE(soundCutOffOf(whole.substr(0, whole.size() - 1000)));
  EXPECT_FALSE(soundCutOffOf("not a sound at all"));
}

INSTANTIATE_TEST_SUITE_P(MediaInfo, SoundLength, ::testing::ValuesIn(sounds()),
                         [](const auto& info) { return info.param.name; });

// ------------------------------------------------------------------- files

class MediaFileTest : public ::testing::Test {
 protected:
  // The process id keeps test programs running at the same time out of each other's folder, which
  // TearDown deletes whole.
  fs::path dir = fs::temp_directory_path() / ("ws_media_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  std::string write(const std::string& name, const std::string& bytes) {
    const auto path = (dir / name).string();
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned. Binary mode keeps the line-end bytes in a PNG signature unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

TEST_F(MediaFileTest, FileFormsAgreeWithMemoryForms) {
  const std::vector<FileCase> files = {
      {"tone.wav", wav(kFmt + chunk("data", zeros(8000)))},
      {"wrapping.wav", wav(chunk("fmt ", 0xFFFFFFF8, fmtBody(1, 8000, 16)) + chunk("data", zeros(64)))},
      {"tone.mp3", infoFrame() + mpegFrames(10)},
      {"cut.mp3", (infoFrame() + mpegFrames(10)).substr(0, (infoFrame() + mpegFrames(10)).size() - 100)},
      {"tune.ogg", ogg(44100, 44100)},
      {"small.png", png(16, 8)},
      {"huge.png", png(100000, 100000)},
      {"photo.jpg", kSoi + kJfif + frameHeader(0xC0, 640, 480)},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const auto path = write(f.name, f.bytes);
    const auto mem = readAll(f.bytes, f.name);
    // Two optionals are equal when both are empty or both hold the same value, so this also covers
    // files without a sound. The match is exact, with no tolerance.
    EXPECT_EQ(soundLengthMs(path), mem.sound);
    EXPECT_EQ(checkSoundFile(path).lengthMs, mem.sound);
    EXPECT_EQ(checkSoundFile(path).cutOff, soundCutOffOf(f.bytes));
    EXPECT_EQ(soundCutOff(path), soundCutOffOf(f.bytes));
    const ImageHeader header = readImageHeader(path);
    EXPECT_EQ(header.tooLarge, mem.header.tooLarge);
    EXPECT_EQ(header.size.has_value(), mem.header.size.has_value());
    if (header.size && mem.header.size) {
      EXPECT_EQ(header.size->width, mem.header.size->width);
    }
    EXPECT_EQ(imageFileSize(path).has_value(), mem.image.has_value());
    EXPECT_EQ(pngSize(path).has_value(), mem.png.has_value());
  }
}

TEST_F(MediaFileTest, MissingFileOrFolderGivesNothing) {
  // The folder exists, so a reader that only tested for existence would go on to read it.
  for (const auto& path : {(dir / "none.wav").string(), dir.string()}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(soundLengthMs(path));
    EXPECT_FALSE(checkSoundFile(path).lengthMs);
    EXPECT_FALSE(checkSoundFile(path).cutOff);
    EXPECT_FALSE(readImageHeader(path).size);
    EXPECT_FALSE(imageFileSize(path));
    EXPECT_FALSE(pngSize(path));
  }
}

}  // namespace
