#include "scene/DataFile.h"

#include <fstream>

#include "platform/crt/DataPath.h"

bool ReadDataFile(const std::wstring& name, std::vector<std::uint8_t>& bytes) {
  std::ifstream stream;
  if (!platform::OpenDataFile(L"data\\" + name, stream)) return false;
  stream.seekg(0, std::ios::end);
  const std::streamoff size = stream.tellg();
  if (size < 0) return false;
  stream.seekg(0, std::ios::beg);
  bytes.resize(static_cast<std::size_t>(size));
  stream.read(reinterpret_cast<char*>(bytes.data()), size);
  return static_cast<std::streamoff>(stream.gcount()) == size;
}
