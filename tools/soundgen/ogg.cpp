/*
 * Encodes mono samples into an Ogg Vorbis file. writeOgg() opens the file and passes it to an
 * Encoder, which writes the header packets, feeds the samples in blocks and, after each block,
 * moves finished packets through the Ogg stream into the file as pages. write() ends the stream,
 * so an Encoder is good for a single file.
 */
#include "ogg.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace soundgen {
namespace {

// Small files for short, bright effects; this quality keeps clicks and chimes clean.
constexpr float kQuality = 0.4f;
constexpr int kSerial = 0x7468;
constexpr std::size_t kBlock = 1024;

class Encoder {
public:
    Encoder() {
        vorbis_info_init(&info_);
        ok_ = vorbis_encode_init_vbr(&info_, 1, kSampleRate, kQuality) == 0;
        // Only info_ has been set up at this point, so the destructor uses ok_ to skip the other
        // structures and clears info_ alone.
        if (!ok_) return;
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, kSerial);
    }
    ~Encoder() {
        if (ok_) {
            // Teardown runs in reverse order of setup, because the block depends on the DSP state
            // and that in turn on info_.
            ogg_stream_clear(&stream_);
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
            vorbis_comment_clear(&comment_);
        }
        vorbis_info_clear(&info_);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool write(std::ofstream& out, const Samples& samples) {
        if (!ok_) return false;
        ogg_packet id, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &id, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &id);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        // Flushing forces the headers out even on a part-filled page, since Vorbis audio must
        // begin on a fresh page.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) put(out, page);
        for (std::size_t at = 0; at < samples.size(); at += kBlock) {
            // The last block may be short: 2500 samples are fed as 1024, 1024 and 452.
            const std::size_t n = std::min(kBlock, samples.size() - at);
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(n));
            // Mixed layers can add up to more than full scale, so samples are limited to -1..1
            // here.
            for (std::size_t i = 0; i < n; ++i) buffer[0][i] = static_cast<float>(std::clamp(samples[at + i], -1.0, 1.0));
            vorbis_analysis_wrote(&dsp_, static_cast<int>(n));
            drain(out);
        }
        vorbis_analysis_wrote(&dsp_, 0);  // end of stream
        // The end mark lets the encoder release the audio it was still holding back, so one more
        // drain is needed.
        drain(out);
        return static_cast<bool>(out);
    }

private:
    static void put(std::ofstream& out, const ogg_page& page) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
    // The closing flush writes a page even if it is not full, so no packet waits in stream_
    // between calls.
    void drain(std::ofstream& out) {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            // With a null packet the result goes to the bitrate manager, and the finished packets
            // are fetched from there below.
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) != 0) {
                ogg_stream_packetin(&stream_, &packet);
                while (ogg_stream_pageout(&stream_, &page) != 0) put(out, page);
            }
        }
        while (ogg_stream_flush(&stream_, &page) != 0) put(out, page);
    }

    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
    bool ok_ = false;
};

}  // namespace

bool writeOgg(const std::filesystem::path& path, const Samples& samples) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    Encoder encoder;
    return encoder.write(out, samples);
}

}  // namespace soundgen
