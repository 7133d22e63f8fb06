// JPEG pictures decoded with libjpeg's own C interface into a QImage, so the
// about box does not depend on Qt's image plugins.
#include "about/JpegImage.h"

#include <QDebug>
#include <csetjmp>

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include "logging/Categories.h"

namespace kestrova {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to the decoder, which gives up on the picture. Why it gave
// up is kept for the log line.
struct ErrorManager {
  jpeg_error_mgr library;
  std::jmp_buf recovery;
  char failure[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnFatalError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, errors->failure);
  std::longjmp(errors->recovery, 1);
}

// libjpeg's warnings (corrupt data, a premature end) still give a picture;
// it passes on the first of a picture only. Called from C: nothing may throw
// through libjpeg's frames, so a line that cannot be written is lost.
void LogLibraryWarning(j_common_ptr info) noexcept {
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  try {
    qCWarning(lcUi) << "JPEG picture:" << text;
  } catch (...) {
  }
}

// Only plain C data lives in this frame between setjmp and longjmp; the
// QImage is the caller's and is written through a pointer, so the jump skips
// no destructor and leaves no value undefined.
bool Decode(jpeg_decompress_struct* info, ErrorManager* errors, const QByteArray& bytes,
            QImage* image) {
  if (setjmp(errors->recovery) != 0) return false;
  jpeg_create_decompress(info);
  jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(bytes.constData()),
               static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) {
    std::snprintf(errors->failure, sizeof errors->failure, "no picture in the data");
    return false;
  }
  info->out_color_space = JCS_RGB;
  jpeg_start_decompress(info);
  *image = QImage(static_cast<int>(info->output_width), static_cast<int>(info->output_height),
                  QImage::Format_RGB888);
  if (image->isNull()) {
    std::snprintf(errors->failure, sizeof errors->failure, "no memory for %u x %u pixels",
                  info->output_width, info->output_height);
    return false;
  }
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = image->scanLine(static_cast<int>(info->output_scanline));
    jpeg_read_scanlines(info, &row, 1);
  }
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace

QImage DecodeJpeg(const QByteArray& bytes) {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.library);
  errors.library.error_exit = OnFatalError;
  errors.library.output_message = LogLibraryWarning;
  QImage image;
  const bool decoded = !bytes.isEmpty() && Decode(&info, &errors, bytes, &image);
  jpeg_destroy_decompress(&info);
  if (decoded) return image;
  qCWarning(lcUi) << "JPEG picture not decoded:"
                  << (bytes.isEmpty() ? "no bytes" : static_cast<const char*>(errors.failure));
  return QImage();
}

}  // namespace kestrova
