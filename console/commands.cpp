#include "commands.h"

namespace console {

Command parseCommand(const std::string& line) {
    Command command;
    if (line == "pause") {
        command.kind = Command::pause;
    } else if (line == "cls") {
        command.kind = Command::cls;
    } else {
        const struct {
            const char* prefix;
            Command::Kind kind;
        } withArgument[] = {
            {"title ", Command::title}, {"color ", Command::color}, {"mode ", Command::mode}};
        for (const auto& known : withArgument) {
            std::string prefix(known.prefix);
            if (line.compare(0, prefix.size(), prefix) == 0) {
                command.kind = known.kind;
                command.argument = line.substr(prefix.size());
                break;
            }
        }
    }
    return command;
}

}  // namespace console
