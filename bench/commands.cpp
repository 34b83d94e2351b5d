// CPU time of one whole measurement as the window runs it: the electrical step, the mechanical
// step, and saving the parameter file.
#include "calc/failure.h"
#include "calc/field_access.h"
#include "calc/field_names.h"
#include "calc/speaker_record.h"
#include "calc/steps.h"
#include "files/parameter_file.h"
#include "files/parameter_file_commands.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// A typical 16 cm woofer, as typed.
void TypeMeasurement(vufelor::calc::FieldTable& fields) {
    namespace field = vufelor::calc::field;
    fields.setText(field::ModelName, "Woofer 16 cm");
    fields.setText(field::Re, "6.2");
    fields.setText(field::Fs, "52.3");
    fields.setText(field::Rmax, "48");
    fields.setText(field::Diameter, "0.13");
    fields.setText(field::Z1k, "10.5");
    fields.setText(field::F1, "39.8");
    fields.setText(field::F2, "61.7");
    fields.setText(field::AddedMass, "10");
    fields.setText(field::FsLoaded, "41.2"); // Fs with the mass
}

bool Failed(const vufelor::calc::FieldTable& fields) {
    for (const auto& [name, text] : fields.texts()) {
        if (text == vufelor::calc::FailureMarker) {
            return true;
        }
    }
    return false;
}

void BothSteps(benchmark::State& state) {
    vufelor::calc::FieldTable fields;
    TypeMeasurement(fields);
    vufelor::calc::SpeakerRecord record;
    for (auto _ : state) {
        vufelor::calc::ElectricalStep(record, fields);
        vufelor::calc::MechanicalStep(record, fields);
        benchmark::DoNotOptimize(record);
    }
    // A failing step would take a shorter road and make the figure meaningless.
    if (Failed(fields)) {
        state.SkipWithError("a step failed on the benchmark's measurement");
    }
}

// The record that a save writes: a measurement after both steps.
vufelor::calc::SpeakerRecord Measured(vufelor::calc::FieldTable& fields) {
    TypeMeasurement(fields);
    vufelor::calc::SpeakerRecord record;
    vufelor::calc::ElectricalStep(record, fields);
    vufelor::calc::MechanicalStep(record, fields);
    return record;
}

// The file's bytes alone, without the file system.
void EncodeFile(benchmark::State& state) {
    vufelor::calc::FieldTable fields;
    const vufelor::calc::SpeakerRecord record = Measured(fields);
    for (auto _ : state) {
        benchmark::DoNotOptimize(vufelor::files::EncodeParameterFile(record));
    }
}

// The whole "Сохранить" command, the same file replaced on every run.
void SaveFile(benchmark::State& state) {
    vufelor::calc::FieldTable fields;
    vufelor::calc::SpeakerRecord record = Measured(fields);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vufelor-bench-" + std::to_string(getpid()));
    std::filesystem::create_directory(folder);
    const std::string path = (folder / "woofer.txt").string();
    const vufelor::files::AskFileName ask = [&]() -> std::optional<std::string> { return path; };
    try {
        for (auto _ : state) {
            vufelor::files::SaveParameterFile(record, fields, ask);
        }
    } catch (const vufelor::calc::Failure& failure) {
        state.SkipWithError(failure.what());
    }
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(BothSteps);
BENCHMARK(EncodeFile);
BENCHMARK(SaveFile);
