#include "menu/map_caption.h"

namespace gm {

std::string MapCaption(const std::string& file) {
  const size_t nameStart = file.find_first_not_of('.');
  if (nameStart == std::string::npos) return file;  // dots only: all of it
  return file.substr(0, file.find('.', nameStart));
}

}  // namespace gm
