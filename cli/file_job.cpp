#include "file_job.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <system_error>

#include "convert.h"
#include "folders.h"
#include "pipe.h"

namespace {

// One GIF file to convert.
struct FileJob {
    std::string output_base;  // the driver's naming base: empty for beside the source
    std::shared_ptr<FileRecord> record;
    std::function<void()> on_start;  // called as its conversion begins (or empty)
};

// A failure's text with its names printable, and as one line whatever else it quotes.
std::string failure_line(const std::string &source, FileFailure failure) {
    failure.name = printable_name(failure.name);
    return std::string(kProgram) + ": " + printable_name(source) + ": " + one_line(failure_text(failure));
}

std::string error_line(const std::string &name, const std::string &reason) {
    return std::string(kProgram) + ": " + printable_name(name) + ": " + reason;
}

// "x.p01", "x.p01 and x.p02", "x.p01 to x.p32" (the first and the last of more than two).
std::string name_span(const std::vector<std::string> &names) {
    if (names.size() <= 1) return names.empty() ? "" : names.front();
    return names.front() + (names.size() == 2 ? " and " : " to ") + names.back();
}

// Every name: "x.p01, x.p05, x.p07".
std::string name_list(const std::vector<std::string> &names) {
    std::string list;
    for (const std::string &name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// The line on the outputs an earlier conversion left: "Removed 32 outputs of an earlier conversion of
// x.gif: x.p01 to x.p32", "Left x.p05: an output name of x.gif, but no known output of it" ...
std::string earlier_outputs_line(const EarlierOutputs &earlier) {
    using Fate = EarlierOutputs::Fate;
    const size_t count = earlier.names.size();
    const std::string outputs = std::to_string(count) + (count == 1 ? " output" : " outputs") +
                                " of an earlier conversion of " + earlier.source + ": " + name_span(earlier.names);
    const std::string unknown = count == 1 ? "an output name of " + earlier.source + ", but no known output of it"
                                           : "output names of " + earlier.source + ", but no known outputs of it";
    switch (earlier.fate) {
    case Fate::removed: {
        std::string line = count == 0 ? "" : "Removed " + outputs;
        if (!earlier.refused.empty())
            line += (line.empty() ? "" : "; ") + earlier.refused + " could not be removed (" + reason_of(earlier.error) + ")";
        return line;
    }
    case Fate::kept:
        return "Kept " + outputs + " (existing files are kept)";
    case Fate::would_keep:
        return "Would keep " + outputs + " (existing files are kept)";
    case Fate::would_remove:
        return "Would remove " + outputs;
    case Fate::left:
        return "Left " + name_list(earlier.names) + ": " + unknown;
    case Fate::would_leave:
        return "Would leave " + name_list(earlier.names) + ": " + unknown;
    }
    return "";
}

// The reporter of one job: its status lines go to the job's record, in the tool's words (English,
// for scripts: every step's line is said here and nowhere else). An output's "Writing" line is kept
// once the output is in place; the open_failed step is left out (the failure line says the same with
// the system's reason). Every name is printable; nothing here throws into the driver.
class JobReporter : public Reporter {
public:
    JobReporter(Console &console, FileRecord &record) : m_console(console), m_record(record) {}
    void status(Step step, int, const std::string &name) override {
        if (!m_console.switches().status_lines) return;
        try {
            add(line_of(step, name));
        } catch (const std::bad_alloc &) {
            m_console.mark_out_of_memory(m_record);
        }
    }
    void earlier_outputs(int, const EarlierOutputs &earlier) override {
        if (!m_console.switches().status_lines) return;
        try {
            // Names within a sentence: each control character as '?', so the line stays one line.
            add(one_line(earlier_outputs_line(earlier)));
        } catch (const std::bad_alloc &) {
            m_console.mark_out_of_memory(m_record);
        }
    }

private:
    void add(const std::string &line) {
        if (!line.empty()) m_console.add_status(m_record, line);
    }

    static std::string line_of(Step step, const std::string &name) {
        switch (step) {
        case Step::opening:
            return "Opening " + printable_name(name);
        case Step::open_failed:
        case Step::writing:
        case Step::progress:
            return "";
        case Step::written:
            return "Writing " + printable_name(name);
        case Step::would_write:
            return "Would write " + printable_name(name);
        case Step::would_trash:
            return "Would move " + printable_name(name) + " to the trash";
        case Step::deleting:
            return "Deleting " + printable_name(name);
        case Step::done:
            return printable_name(name) + ": Done.";
        }
        return "";
    }

    Console &m_console;
    FileRecord &m_record;
};

// What the record of a file says beyond its lines: the result's outputs, bytes and fate, and text,
// the words of its line after its name.
FileFacts facts_of(const FileResult &result, std::string text) {
    FileFacts facts;
    facts.text = std::move(text);
    facts.outputs = result.outputs;
    facts.source_bytes = result.source_bytes;
    facts.removed = result.removed;
    facts.trashed = result.trashed;
    facts.note = result.note;
    return facts;
}

// The end of a file's conversion, as its lines and its record say it.
void finish_job(Run &run, FileRecord &record, const FileResult &result) {
    Console &console = run.console;
    if (!result.note.empty())
        console.add_error(record, std::string(kProgram) + ": " + printable_name(record.source) + ": note: " +
                                      one_line(result.note));
    if (result.outcome == FileOutcome::skipped) {
        // Not a failure: said among the status lines.
        if (console.switches().status_lines) {
            FileFailure why = result.reason;
            why.name = printable_name(why.name);
            console.add_status(record, printable_name(record.source) + ": " + failure_text(why));
        }
        console.finish(record, FileRecord::Result::skipped, result.written, "",
                       facts_of(result, failure_text(result.reason)));
    } else if (failed(result.outcome)) {
        console.finish(record, FileRecord::Result::failed, result.written, failure_line(record.source, result.reason),
                       facts_of(result, failure_text(result.reason)));
    } else if (result.outcome == FileOutcome::recovered) {
        // Not a failure, but never silent: its line goes where failures go, also with -q.
        console.finish(record, FileRecord::Result::recovered, result.written, failure_line(record.source, result.reason),
                       facts_of(result, failure_text(result.reason)));
    } else {
        console.finish(record, FileRecord::Result::converted, result.written, "",
                       facts_of(result, run.settings.options.dry_run != 0 ? "would be converted" : "Done."));
    }
}

// The folder of the job's outputs in an output folder, made when missing; false when it cannot be,
// and the file has failed.
bool make_output_folder(Run &run, FileJob &job) {
    if (job.output_base.empty() || run.settings.options.dry_run != 0) return true;
    const std::string folder = job.output_base.substr(0, job.output_base.rfind('/'));
    const int error = make_folders(folder, 0777);
    if (error == 0) return true;
    FileFacts facts;
    facts.text = reason_of(error);
    run.console.finish(*job.record, FileRecord::Result::failed, 0, error_line(folder, facts.text), facts);
    return false;
}

void convert_job(Run &run, FileJob &job, ImageExecutor *executor) {
    FileRecord &record = *job.record;
    Console &console = run.console;
    console.started(job.record);
    try {
        if (job.on_start) job.on_start();
        if (!make_output_folder(run, job)) return;
        JobReporter reporter(console, record);
        const ConversionTarget target{reporter, run.outputs, executor, &run.memory};
        const FileResult result = convert_file(record.source.c_str(), run.settings.options, target,
                                               job.output_base.empty() ? nullptr : job.output_base.c_str());
        finish_job(run, record, result);
    } catch (...) {  // no memory for the lines (the driver itself fails a file with "out of memory")
        console.mark_out_of_memory(record);
        console.finish(record, FileRecord::Result::failed, 0, "");
    }
}

// What a file's record holds until it is printed, with its job.
size_t record_bytes(const FileRecord &record) {
    size_t bytes = sizeof record + record.source.capacity() + 256;  // 256: the job's names and steps
    for (const std::vector<std::string> *lines : {&record.status_lines, &record.error_lines})
        for (const std::string &line : *lines) bytes += sizeof line + line.capacity();
    return bytes;
}

// The usage error of a GIF read from standard input whose outputs standard output cannot hold, with
// the switch that makes one file of them.
std::string several_outputs_text(const Settings &settings, int64_t outputs) {
    const std::string count = std::to_string(outputs);
    if (settings.options.animated == AnimatedGif::sprite_sheet)
        return std::string(kPipedName) + ": its sprite sheet comes with its JSON, and standard output takes one "
                                         "file: -o DIR writes both into DIR";
    if (settings.options.animated == AnimatedGif::whole_frames)
        return std::string(kPipedName) + ": its " + count + " frames give " + count +
               " PNG files, and standard output takes one: -a instead of -F writes one animated PNG, and -o DIR "
               "writes the files into DIR";
    return std::string(kPipedName) + ": its " + count + " images give " + count +
           " PNG files, and standard output takes one: -a writes one animated PNG, and -o DIR writes the files into DIR";
}

// The GIF of standard input: read whole into memory, then converted from there, its PNG kept in
// memory until it is whole and then written to standard output (or, with -o, its outputs written to
// the output folder as any file's).
void convert_piped_job(Run &run, FileJob &job, ImageExecutor *executor) {
    FileRecord &record = *job.record;
    Console &console = run.console;
    console.started(job.record);
    char *png = nullptr;
    size_t png_size = 0;
    try {
        if (!make_output_folder(run, job)) return;
        JobReporter reporter(console, record);
        reporter.status(Step::opening, 0, record.source);
        PipedGif gif;
        // All of it is held, within what the budget lets a file hold beside its pixels.
        const int64_t limit = bytes_beside_pixels(run.settings.options.read.pixel_budget);
        if (const int error = read_piped_gif(limit, &gif)) {
            FileFacts facts;
            facts.text = error == EFBIG ? "it holds more than " + std::to_string(limit) +
                                              " bytes, the most a GIF read from standard input may hold "
                                              "(what the budget lets a file hold beside its pixels: --max-pixels)"
                                        : error == ENOMEM ? "out of memory" : reason_of(error);
            console.finish(record, FileRecord::Result::failed, 0, error_line(record.source, facts.text), facts);
            return;
        }
        FILE *source = fmemopen(gif.bytes.empty() ? nullptr : &gif.bytes[0], gif.bytes.size(), "rb");
        FILE *output = run.settings.piped_to_stdout ? open_memstream(&png, &png_size) : nullptr;
        if (source == nullptr || (run.settings.piped_to_stdout && output == nullptr)) {
            if (source != nullptr) std::fclose(source);
            if (output != nullptr) std::fclose(output);
            FileFacts facts;
            facts.text = "out of memory";
            console.finish(record, FileRecord::Result::failed, 0, error_line(record.source, facts.text), facts);
            std::free(png);
            return;
        }
        // The reporter says "Opening" above: the driver's own goes nowhere.
        class AfterOpening : public Reporter {
        public:
            explicit AfterOpening(Reporter &reporter) : m_reporter(reporter) {}
            void status(Step step, int percent, const std::string &name) override {
                if (step != Step::opening) m_reporter.status(step, percent, name);
            }
            void earlier_outputs(int percent, const EarlierOutputs &earlier) override {
                m_reporter.earlier_outputs(percent, earlier);
            }

        private:
            Reporter &m_reporter;
        } after_opening(reporter);
        const ConversionTarget target{after_opening, run.outputs, executor, &run.memory};
        FileResult result = convert_stream(kPipedName, source, gif.file, run.settings.options, target,
                                           job.output_base.empty() ? nullptr : job.output_base.c_str(), output);
        std::string().swap(gif.bytes);
        const bool flushed = output == nullptr || std::fclose(output) == 0;
        if (result.reason.kind == Failure::several_outputs) {
            // Nothing converted: a usage error, which says the switch that gives one file.
            run.usage_failed = true;
            console.leave_out_closing_line();
            console.finish(record, FileRecord::Result::failed, 0,
                           std::string(kProgram) + ": " + several_outputs_text(run.settings, result.reason.outputs) +
                               "\nTry '" + kProgram + " --help' for more information.",
                           facts_of(result, several_outputs_text(run.settings, result.reason.outputs)));
            std::free(png);
            return;
        }
        if (!flushed && !failed(result.outcome)) {
            result.outcome = FileOutcome::output_failed;
            result.reason.kind = Failure::out_of_memory;
            result.outputs.clear();
            result.written = 0;
        }
        // Only a whole PNG goes out, and only once the file is done.
        if (output != nullptr && !failed(result.outcome) && result.written == 1 && run.settings.options.dry_run == 0)
            console.write_output(png, png_size);
        std::free(png);
        png = nullptr;
        finish_job(run, record, result);
    } catch (...) {
        std::free(png);
        console.mark_out_of_memory(record);
        console.finish(record, FileRecord::Result::failed, 0, "");
    }
}

// Makes a job, hands its record to the console and adds it to the line; may throw std::bad_alloc,
// and then nothing is added. weight: the source's size (larger files start first).
void add_job(Run &run, JobLine &line, std::string meeting_key, std::function<void(ImageExecutor *)> convert,
             const std::shared_ptr<FileRecord> &record, int64_t weight = 0) {
    Console &console = run.console;
    JobLine::Job job{std::move(meeting_key), std::move(convert), [&console, record] { console.print(*record); },
                     weight, [record] { return record_bytes(*record); }};
    console.enlist(record);
    try {
        line.add(std::move(job));
    } catch (...) {
        console.withdraw(record);
        throw;
    }
}

// The first output of a naming base, with its folder resolved (when it exists) so that other
// spellings of one folder give one key. Called on the main thread only: the files of a folder come
// one after the other, so its folder is resolved once for all of them (the run keeps the last).
std::string meeting_key(Run &run, const std::string &base) {
    Run::KeyFolder &last = run.key_folder;
    const std::string name = first_output_name(base);
    const size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    if (folder != last.folder) {
        char *resolved = realpath(folder.c_str(), nullptr);
        last.resolved = resolved != nullptr ? resolved : "";
        std::free(resolved);
        last.folder = folder;
    }
    if (last.resolved.empty()) return name;
    return last.resolved + "/" + name.substr(slash == std::string::npos ? 0 : slash + 1);
}

}  // namespace

std::string reason_of(int error) { return std::generic_category().message(error); }

void add_failure(Run &run, JobLine &line, const std::string &name, const char *reason) {
    bool counted = false;
    try {
        auto record = std::make_shared<FileRecord>();
        record->source = name;
        const std::string text = error_line(name, reason);
        FileFacts facts;
        facts.text = reason;
        run.console.finish(*record, FileRecord::Result::failed, 0, text, std::move(facts));
        counted = true;
        add_job(run, line, "", nullptr, record);
    } catch (const std::bad_alloc &) {
        run.console.fail_unlisted(name.c_str(), reason, !counted);
    }
}

void add_note(Run &run, JobLine &line, const std::string &name, const char *text) {
    try {
        auto record = std::make_shared<FileRecord>();
        record->source = name;
        run.console.finish(*record, FileRecord::Result::noted, 0, error_line(name, text));
        add_job(run, line, "", nullptr, record);
    } catch (const std::bad_alloc &) {  // the note goes; nothing else depends on it
    }
}

void add_source(Run &run, JobLine &line, const std::string &source, const std::string &output_dir,
                const std::string &below_output_dir, std::function<void()> on_start, int64_t size) {
    if (size < 0) {
        struct stat info;
        size = stat(source.c_str(), &info) == 0 ? int64_t(info.st_size) : 0;
    }
    auto job = std::make_shared<FileJob>();
    job->record = std::make_shared<FileRecord>();
    job->record->source = source;
    job->on_start = std::move(on_start);
    if (!output_dir.empty()) job->output_base = output_dir + "/" + below_output_dir;
    add_job(run, line, meeting_key(run, job->output_base.empty() ? source : job->output_base),
            [&run, job](ImageExecutor *executor) { convert_job(run, *job, executor); }, job->record, size);
}

void add_piped(Run &run, JobLine &line, const std::string &output_dir) {
    auto job = std::make_shared<FileJob>();
    job->record = std::make_shared<FileRecord>();
    job->record->source = kPipedName;
    if (!output_dir.empty()) job->output_base = output_dir + "/" + kPipedStem;
    add_job(run, line, job->output_base.empty() ? std::string(kPipedName) : meeting_key(run, job->output_base),
            [&run, job](ImageExecutor *executor) { convert_piped_job(run, *job, executor); }, job->record);
}
