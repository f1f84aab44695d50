// Writing the generated files: every file goes through here, so the
// generator can report what it wrote and a rebuild writes the same bytes.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace velkor::skingen {

class Output {
 public:
  explicit Output(std::string root) : root_(std::move(root)) {}

  // `relative` below the root; folders are made as needed. False (and a
  // message on stderr) on failure.
  bool Write(const std::string& relative, const std::vector<std::uint8_t>& bytes);
  bool WriteText(const std::string& relative, const std::string& text);
  // As a 24-bit bitmap (exact colours).
  bool WriteBmp(const std::string& relative, const QImage& image);
  // As an 8-bit bitmap of two colours, white where the image is white and
  // black elsewhere: a window mask at a third of the 24-bit size.
  bool WriteMaskBmp(const std::string& relative, const QImage& image);
  // As JPEG at the set's fixed quality.
  bool WriteJpeg(const std::string& relative, const QImage& image);
  bool WritePng(const std::string& relative, const QImage& image);

  const std::string& Root() const { return root_; }
  std::uint64_t BytesWritten() const { return bytes_; }
  int FilesWritten() const { return files_; }
  bool Failed() const { return failed_; }

 private:
  std::string root_;
  std::uint64_t bytes_ = 0;
  int files_ = 0;
  bool failed_ = false;
};

// The image as a 24-bit picture of the skin engine.
std::vector<std::uint8_t> EncodeImageAsBmp(const QImage& image);
// The image as an 8-bit, two-colour bitmap (see WriteMaskBmp).
std::vector<std::uint8_t> EncodeMaskAsBmp(const QImage& image);

}  // namespace velkor::skingen
