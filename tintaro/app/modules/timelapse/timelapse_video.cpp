/*
 * Encodes a replay frame by frame with FFmpeg and moves the finished file into place. write picks
 * a free name, then a Writer opens container and encoder, converts and encodes the frames in
 * order, and finishes the file. Small owner structs release the FFmpeg objects when an exception
 * unwinds, and check turns negative return codes into VideoError. Cancelling travels as an
 * exception as well, so it takes the same way out, but write swallows it instead of passing it on.
 */
#include "app/modules/timelapse/timelapse_video.h"

#include "app/modules/timelapse/timelapse_frames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace TimelapseVideo {
namespace {
// Cancelled by the user: not a failure, and nothing is reported.
struct Cancelled
{
};

QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// FFmpeg reports failure as a negative code, so zero and positive results both pass. step names
// the operation in the error text.
void check(int code, const char *step)
{
    if (code >= 0)
        return;
    const bool full = code == AVERROR(ENOSPC) || code == AVERROR(EFBIG) || code == AVERROR(EDQUOT);
    throw VideoError(full ? VideoError::Reason::full : VideoError::Reason::other,
                     QStringLiteral("%1: %2").arg(QLatin1String(step), errorText(code)));
}

VideoError failure(const QString &what)
{
    return VideoError(VideoError::Reason::other, what);
}

// Owns the container and its open file. Freeing the context does not close the file, so that comes
// first; after finish has closed it, pb is null and the step is skipped.
struct Output
{
    AVFormatContext *format = nullptr;
    ~Output()
    {
        if (format && format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
    }
};

struct Encoder
{
    AVCodecContext *codec = nullptr;
    ~Encoder() { avcodec_free_context(&codec); }
};

// Allocates only the frame's description; the pixel buffer follows in Writer's constructor, which
// also checks this pointer for null.
struct Picture
{
    AVFrame *frame = av_frame_alloc();
    ~Picture() { av_frame_free(&frame); }
};

struct Packet
{
    AVPacket *packet = av_packet_alloc();
    ~Packet() { av_packet_free(&packet); }
};

struct Scaler
{
    SwsContext *context = nullptr;
    ~Scaler() { sws_freeContext(context); }
};

// The file name in folder that no file has yet: name.ext, then "name (2).ext" and so on.
QString freeName(const QDir &folder, const QString &baseName, const QString &extension)
{
    QString name = baseName + extension;
    for (int attempt = 2; folder.exists(name); ++attempt)
        name = QStringLiteral("%1 (%2)%3").arg(baseName).arg(attempt).arg(extension);
    return name;
}

// Looked up by name because tune sets options that belong to these particular encoders; another
// H.264 or VP9 encoder would need its own settings there.
const AVCodec *encoderFor(Format format)
{
    const AVCodec *codec = avcodec_find_encoder_by_name(format == Format::mp4 ? "libx264" : "libvpx-vp9");
    if (!codec)
        throw failure(format == Format::mp4 ? QStringLiteral("no H.264 encoder (libx264) in this FFmpeg")
                                            : QStringLiteral("no VP9 encoder (libvpx) in this FFmpeg"));
    return codec;
}

// Quick settings at a quality that keeps thin lines clean: the video is written while the user
// waits.
void tune(AVCodecContext *codec, Format format)
{
    // The options are read when the encoder opens, so tune has to run before avcodec_open2.
    if (format == Format::mp4) {
        av_opt_set(codec->priv_data, "preset", "veryfast", 0);
        av_opt_set(codec->priv_data, "crf", "20", 0);
        // Without B-frames the container needs no edit list to start at the first frame, which
        // some players and readers would otherwise skip.
        codec->max_b_frames = 0;
    } else {
        av_opt_set(codec->priv_data, "deadline", "realtime", 0);
        av_opt_set(codec->priv_data, "cpu-used", "8", 0);
        av_opt_set(codec->priv_data, "row-mt", "1", 0);
        av_opt_set(codec->priv_data, "crf", "30", 0);
        // With libvpx-vp9, crf means constant quality only when the bit rate is zero; otherwise
        // the rate acts as a limit.
        codec->bit_rate = 0;
    }
}

// Use it in order: construct, add the frames with rising indexes, then finish once. Destroyed
// without finish, it closes the file but writes no trailer, which leaves the file incomplete.
class Writer
{
public:
    Writer(const QString &path, const QSize &size, Format format)
    {
        const QByteArray file = QFile::encodeName(path);
        // The container is named outright because the path ends in ".part", from which FFmpeg
        // could not tell the format.
        check(avformat_alloc_output_context2(&m_output.format, nullptr, format == Format::mp4 ? "mp4" : "webm", file.constData()),
              "making the container");
        const AVCodec *codec = encoderFor(format);
        m_stream = avformat_new_stream(m_output.format, nullptr);
        m_encoder.codec = avcodec_alloc_context3(codec);
        if (!m_stream || !m_encoder.codec || !m_picture.frame || !m_packet.packet)
            throw failure(QStringLiteral("out of memory"));
        AVCodecContext *encoder = m_encoder.codec;
        encoder->width = size.width();
        encoder->height = size.height();
        // Time is counted in frames: index 45 stands for 45/30, or 1.5 seconds.
        encoder->time_base = {1, TimelapseFrames::framesPerSecond};
        encoder->framerate = {TimelapseFrames::framesPerSecond, 1};
        // This format stores colour at half the width and height, which is why the frame sides
        // have to be even.
        encoder->pix_fmt = AV_PIX_FMT_YUV420P;
        // At most 60 frames, two seconds, between key frames, which bounds how far a player must
        // decode after a jump.
        encoder->gop_size = 2 * TimelapseFrames::framesPerSecond;
        // Some containers keep the codec's headers once at the front instead of in the stream; the
        // encoder has to know before it opens.
        if (m_output.format->oformat->flags & AVFMT_GLOBALHEADER)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        tune(encoder, format);
        check(avcodec_open2(encoder, codec, nullptr), "opening the encoder");
        check(avcodec_parameters_from_context(m_stream->codecpar, encoder), "describing the stream");
        // Only a wish: writing the header may replace it with a time base the container prefers,
        // so encode converts the timestamps.
        m_stream->time_base = encoder->time_base;
        if (const int opened = avio_open(&m_output.format->pb, file.constData(), AVIO_FLAG_WRITE); opened < 0)
            throw VideoError(opened == AVERROR(EACCES) || opened == AVERROR(EROFS) ? VideoError::Reason::folder : VideoError::Reason::other,
                             QStringLiteral("opening the file: %1").arg(errorText(opened)));
        check(avformat_write_header(m_output.format, nullptr), "writing the header");

        // Format and size must be set before av_frame_get_buffer, which works out the buffers from
        // them.
        m_picture.frame->format = encoder->pix_fmt;
        m_picture.frame->width = size.width();
        m_picture.frame->height = size.height();
        check(av_frame_get_buffer(m_picture.frame, 0), "making a frame");
        m_scaler.context = sws_getContext(size.width(), size.height(), AV_PIX_FMT_RGBA, size.width(), size.height(), AV_PIX_FMT_YUV420P,
                                          SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!m_scaler.context)
            throw failure(QStringLiteral("no colour conversion to YUV 4:2:0"));
    }

    void add(const QImage &image, qint64 index)
    {
        // RGBA8888 has the bytes in the order red, green, blue, alpha on any machine, matching the
        // scaler's AV_PIX_FMT_RGBA.
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
        // The encoder may still hold the previous picture's buffer; this gives the frame a fresh
        // one in that case, so the pixels being encoded are not overwritten.
        check(av_frame_make_writable(m_picture.frame), "making a frame writable");
        const uint8_t *const source[] = {rgba.constBits()};
        const int stride[] = {int(rgba.bytesPerLine())};
        sws_scale(m_scaler.context, source, stride, 0, rgba.height(), m_picture.frame->data, m_picture.frame->linesize);
        m_picture.frame->pts = index;
        encode(m_picture.frame);
    }

    // A null frame tells the encoder that no more will come, which releases the packets it held
    // back. They must be written before the trailer, and add cannot be called afterwards.
    void finish()
    {
        encode(nullptr);
        check(av_write_trailer(m_output.format), "writing the end");
        // A write that failed (a full disk, a file size limit) may only show when the file closes.
        const int written = m_output.format->pb->error;
        // Closing frees pb and sets it to null, so its error had to be read beforehand.
        check(avio_closep(&m_output.format->pb), "closing the file");
        check(written, "writing the file");
    }

private:
    // One frame sent may yield no packet or several, so packets are taken until the encoder wants
    // more input (EAGAIN) or is drained (EOF).
    void encode(AVFrame *frame)
    {
        check(avcodec_send_frame(m_encoder.codec, frame), "encoding");
        for (;;) {
            const int received = avcodec_receive_packet(m_encoder.codec, m_packet.packet);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return;
            check(received, "encoding");
            // Every frame lasts one frame: without it the container ends the video where the last
            // frame starts, and players skip it.
            if (m_packet.packet->duration <= 0)
                m_packet.packet->duration = 1;
            // For a stream counted in milliseconds, as in WebM, timestamp 45 becomes 1500. The
            // duration of 1 above is in the encoder's units, so it must be set before this.
            av_packet_rescale_ts(m_packet.packet, m_encoder.codec->time_base, m_stream->time_base);
            m_packet.packet->stream_index = m_stream->index;
            // Takes over the packet's data and leaves the packet blank, ready for the next round.
            check(av_interleaved_write_frame(m_output.format, m_packet.packet), "writing the file");
        }
    }

    Output m_output;
    Encoder m_encoder;
    AVStream *m_stream = nullptr;
    Picture m_picture;
    Packet m_packet;
    Scaler m_scaler;
};
} // namespace

QString extension(Format format)
{
    return format == Format::mp4 ? QStringLiteral(".mp4") : QStringLiteral(".webm");
}

void write(QPromise<QString> &promise, TimelapseFrames &frames, const QString &folder, const QString &baseName, Format format)
{
    // The encoders report their statistics on standard error; only what went wrong is worth it,
    // and that reaches the user and the log through the errors returned.
    av_log_set_level(AV_LOG_ERROR);
    QDir directory(folder);
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw VideoError(VideoError::Reason::folder, QStringLiteral("cannot make the folder %1").arg(folder));
    // Names with a leading dot count as hidden on Unix and are listed only with QDir::Hidden.
    for (const QString &stale : directory.entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden))
        directory.remove(stale);
    const QString name = freeName(directory, baseName, extension(format));
    // "cat.mp4" is written as ".cat.mp4.part" in the same folder, so the final rename stays within
    // one file system.
    const QString part = directory.filePath(QStringLiteral(".%1.part").arg(name));
    promise.setProgressRange(0, frames.frameCount());
    try {
        {
            Writer writer(part, frames.frameSize(), format);
            for (int index = 0; index < frames.frameCount(); ++index) {
                if (promise.isCanceled())
                    throw Cancelled();
                writer.add(frames.frame(index), index);
                promise.setProgressValue(index + 1);
            }
            writer.finish();
        }
        // Catches a cancel that came during finish; after this check the video is kept.
        if (promise.isCanceled())
            throw Cancelled();
        const QString video = directory.filePath(name);
        // QFile::rename does not overwrite, so a file that took the name during the export makes
        // this fail rather than being replaced.
        if (!QFile::rename(part, video))
            throw failure(QStringLiteral("cannot name the video %1").arg(video));
        promise.addResult(video);
    } catch (const Cancelled &) {
        // The Writer is already destroyed by unwinding, so the file is closed before it is
        // removed. The function then returns normally, without a result.
        QFile::remove(part);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
}
} // namespace TimelapseVideo
