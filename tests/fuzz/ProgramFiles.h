#pragma once
// Files and records the program writes itself, as seeds of the archive targets.

#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

class clsLumenObj;
namespace platform {
class Archive;
}

namespace fuzzsupport {

// One object of every drawing type with its defaults, some of them rotated.
std::vector<std::unique_ptr<clsLumenObj>> EveryDrawingObject();

// The bytes that an archive in storing mode writes through the function.
QByteArray Stored(const std::function<void(platform::Archive&)>& store);

// Runs the function on an archive in loading mode over the bytes.
void Loaded(const QByteArray& bytes, const std::function<void(platform::Archive&)>& load);

} // namespace fuzzsupport
