#pragma once

namespace dh {

class Mixer;

// Where the mixed sound goes: a device, nothing, or a recording in tests. The engine
// core knows only this contract; each device lives in a file of its own.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Frames per second the output plays; the mixer and the synthesiser render at it.
    virtual int SampleRate() const = 0;
    // Once per game frame of `seconds`: takes from the mixer as much as the output has
    // room for (a device by its free buffers, the others by the frame's length).
    virtual void Pump(Mixer& mixer, float seconds) = 0;
    // While held the output plays nothing and takes nothing; what it had queued waits.
    virtual void SetHeld(bool held) = 0;
    // Nobody hears this output: there is no need to render sounds for it.
    virtual bool Silent() const { return false; }
};

} // namespace dh
