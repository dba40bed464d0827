/*
 * Streams the mixer's sound to the device through five buffers that circulate on one source. After
 * Open succeeds, each Pump takes back the buffers the source has played and queues them again with
 * new sound. Fill renders into mix, converts that to pcm and uploads it. The flags primed and held
 * decide whether Pump and SetHeld touch the source at all.
 */
#include "engine/audio/openal/OpenAlOutput.h"

#include "engine/audio/Mixer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <cstdlib>

namespace dh {

namespace {

ALCdevice* DeviceOf(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* ContextOf(void* p) {
    return static_cast<ALCcontext*>(p);
}

} // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(std::string* whyNot) {
    auto fail = [whyNot](const char* why) {
        if (whyNot)
            *whyNot = why;
        return nullptr;
    };
    // The library reports a missing device on stderr by itself; our own line says it once.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return fail("no audio device opens");
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return fail("the audio device gives no context");
    }
    std::unique_ptr<OpenAlOutput> out(new OpenAlOutput());
    out->device = device;
    out->context = context;
    // Clears any earlier error, so the check below reports only the two generate calls. If they
    // fail, out's destructor releases the context and the device.
    alGetError();
    alGenSources(1, &out->source);
    alGenBuffers(BUFFER_COUNT, out->buffers.data());
    if (alGetError() != AL_NO_ERROR)
        return fail("the audio device gives no source or buffers");
    return out;
}

OpenAlOutput::~OpenAlOutput() {
    if (source) {
        alSourceStop(source);
        // A buffer still attached to a source cannot be deleted, so the queue is detached first.
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
    }
    if (buffers[0])
        alDeleteBuffers(BUFFER_COUNT, buffers.data());
    alcMakeContextCurrent(nullptr);
    if (context)
        alcDestroyContext(ContextOf(context));
    if (device)
        alcCloseDevice(DeviceOf(device));
}

void OpenAlOutput::Fill(Mixer& mixer, uint32_t buffer) {
    mixer.Render(mix);
    // Samples must lie within -1 to 1 to fit 16 bits: 0.5 becomes 16384 and -1 becomes -32767.
    for (size_t i = 0; i < mix.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(mix[i] * 32767.0f));
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 SAMPLE_RATE);
    alSourceQueueBuffers(source, 1, &buffer);
}

void OpenAlOutput::Pump(Mixer& mixer, float) {
    if (held)
        return;
    if (!primed) {
        // Queues 5 x 1024 frames, about 116 ms of sound, before the first play.
        for (uint32_t buffer : buffers)
            Fill(mixer, buffer);
        primed = true;
    } else {
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed; ++i) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            Fill(mixer, buffer);
        }
    }
    // A frame longer than the queue lets the source run dry and stop: start it again.
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING)
        alSourcePlay(source);
}

void OpenAlOutput::SetHeld(bool on) {
    if (held == on)
        return;
    held = on;
    // Before the first Pump nothing is queued to pause or play; that Pump starts the source
    // itself.
    if (!primed)
        return;
    if (held)
        alSourcePause(source);
    else
        alSourcePlay(source);
}

} // namespace dh
