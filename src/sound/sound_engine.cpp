/*
 * Plays sounds through eight mixer slots while keeping its own record of each slot (name, volume,
 * start time, length), so whether a slot still sounds is worked out from the context clock rather
 * than asked of the mixer. A name is looked up in the voice archives before the effect archives,
 * decoded to a PCM clip and handed to startSlot. Volumes come from the four attenuation groups in
 * the settings. refreshSound, called each tick, re-sends the master, lifts ducking, steps fades
 * and refills the four-second stream ring. Music commands keep the asked track in S3 and the
 * playing one in S5.
 */
#include "sound/sound_engine.h"

#include <algorithm>
#include <cstdio>

#include "data/sjis.h"
#include "sound/ogg_voice.h"
#include "sound/wady.h"

namespace corvid {

namespace {

// A voice of the second voice archive ("qd_ogg2.cvd") needs CV2 as well as CV1.
constexpr int kSecondVoiceSlot = 1;

void reportBadSound(std::string_view name, const std::string& error) {
  std::fprintf(stderr, "corvid: sound %s: %s; nothing is played\n", sjisToUtf8(name).c_str(),
               error.c_str());
}

// Volumes are attenuations in 1/100 dB, so 0 is full level and anything above it is held at 0.
int32_t clampVolume(int32_t v) { return std::clamp(v, kSilentVolume, 0); }

}  // namespace

// ---- The device and volumes -------------------------------------------------------------------

void SoundEngine::initSound(bool available) {
  available_ = available;
  master_ = 0;  // our mixer's own master starts at full level
  // Does nothing until a device is available.
  applyVolumes();
}

bool SoundEngine::slotPlaying(int slot) const {
  const SlotRecord& s = slots_[size_t(slot)];
  if (!s.exists) return false;
  if (s.looping) return true;
  // The difference is taken in 32 bits so a wrapped clock still gives the right span: a start of
  // 0xFFFFFF00 and a clock of 0x100 give 512 ms.
  const uint64_t elapsedMs = uint32_t(c_.clock() - s.startMs);
  // At 44100 frames per second and 22050 frames, 400 ms gives 17640 frames (still playing) and 500
  // ms gives 22050 (done); 64-bit math keeps the product from overflowing.
  return elapsedMs * uint64_t(s.framesPerSecond) / 1000 < s.frames;
}

void SoundEngine::startSlot(int slot, std::string_view name, ClipPtr clip, bool loop,
                            int32_t volume) {
  SlotRecord& s = slots_[size_t(slot)];
  s.exists = true;
  s.name = upperSjisName(name);
  s.looping = loop;
  // The record holds the clamped value, the same one sent to the mixer, so setSlotVolume's
  // equality test compares like with like.
  s.volume = clampVolume(volume);
  s.startMs = c_.clock();
  s.frames = clip->frames();
  s.framesPerSecond = clip->framesPerSecond;
  mixer_.start(slot, std::move(clip), loop, s.volume);
}

// Below -10000 a device would refuse the value and leave the slot loud; it is held at silence.
void SoundEngine::setSlotVolume(int slot, int32_t volume) {
  SlotRecord& s = slots_[size_t(slot)];
  if (!s.exists) return;
  volume = clampVolume(volume);
  // applyVolumes and refreshSound call this every tick; an unchanged value sends nothing to the
  // mixer.
  if (s.volume == volume) return;
  s.volume = volume;
  mixer_.setVolume(slot, volume);
}

void SoundEngine::releaseSlot(int slot) {
  SlotRecord& s = slots_[size_t(slot)];
  if (!s.exists) return;
  // The record is reset first, so slotPlaying reads false at once.
  s = SlotRecord{};
  mixer_.stop(slot);
}

void SoundEngine::applyVolumes() {
  if (!available_) return;
  mixer_.setMaster(muted_ ? kMutedMaster : master_);
  // Volume group per slot: 0 takes Vol1, 1-2 Vol2, 3-5 Vol3, 6-7 Vol4; empty slots are skipped by
  // setSlotVolume.
  static constexpr std::array<int, kSlots> kGroup = {1, 2, 2, 3, 3, 3, 4, 4};
  for (int i = 0; i < kSlots; ++i) setSlotVolume(i, vol(kGroup[size_t(i)]));
}

void SoundEngine::setMuted(bool on) {
  muted_ = on;
  applyVolumes();
}

void SoundEngine::setMaster(int32_t volume) {
  master_ = clampVolume(volume);
  applyVolumes();
}

void SoundEngine::stopAllSounds() {
  for (int i = 0; i < kSlots; ++i) releaseSlot(i);
  stream_.close();
  // Zero means no fade, so any fade in progress ends here.
  fadeLevel_ = 0;
}

void SoundEngine::refreshSound() {
  // Ducking, fades and refills are handled only while the stream slot is held.
  if (!available_ || !slots_[kStreamSlot].exists) return;
  // Unless muted, the master is re-sent on every eighth tick.
  if (!muted_ && ++refreshTicks_ % 8 == 0) mixer_.setMaster(master_);
  if (ducked_ && !isVoicePlaying() && slots_[kLoopSlot].exists) {
    setSlotVolume(kLoopSlot, vol(2));
    ducked_ = false;
  }
  if (fadeLevel_ != 0) {
    fadeLevel_ -= fadeStep_;
    // With a stream volume of -1000 the level starts at -1001; a step of 100 passes -3000 on the
    // twentieth tick and the stream stops.
    if (fadeLevel_ < kFadeStopLevel) {
      stopStream();
      fadeLevel_ = 0;
      return;
    }
    streamVolume_ = fadeLevel_;
  } else {
    streamVolume_ = vol(3);
  }
  refillStream();
  setSlotVolume(kStreamSlot, streamVolume_);
  // The animation slot follows the stream's volume.
  setSlotVolume(kAnimSlot, streamVolume_);
}

// The ring's play cursor follows the clock: the second of the stream now playing, modulo four.
// Every second behind it is decoded and queued after the ones the mixer holds.
void SoundEngine::refillStream() {
  if (!stream_.isOpen()) return;
  const SlotRecord& s = slots_[kStreamSlot];
  const uint64_t elapsedMs = uint32_t(c_.clock() - s.startMs);
  // At 6500 ms elapsed and four ring seconds, the cursor is 6 % 4 = 2, so seconds are decoded
  // until the fill index reaches 2.
  const int q = int(elapsedMs / 1000 % StreamPlayer::kRingSeconds);
  while (stream_.fillIndex() != q) {
    mixer_.append(kStreamSlot, stream_.nextSecond(c_.S[57]));
    stream_.advanceFillIndex();
  }
}

// ---- Playing by name and the effect commands ---------------------------------------------------

int SoundEngine::playSound(std::string_view name, SoundKind kind) {
  // 1 reports the sound as not played when there is no device.
  if (!available_) return 1;
  const std::string upper = upperSjisName(name);
  // Without window focus only SAMPLECV plays; others are counted as suppressed (0).
  if (upper != "SAMPLECV" && !c_.windowActive()) return 0;
  const PlayerSettings& p = c_.settings;
  // Voice sets are tried 2, 1, 0; with cv1 off none are, with cv2 off set 1 is skipped.
  for (int s = 2; s >= 0; --s) {
    if (!p.cv1 || (!p.cv2 && s == kSecondVoiceSlot)) continue;
    const std::optional<EntryRef> ref = c_.archives.find(ArchiveSetKind::Ogg, s, upper);
    if (!ref) continue;
    EntryRead read = readEntry(*ref);
    // A read failure ends the search without trying the remaining sets.
    if (!read.ok()) return 1;
    playOggVoice(read.bytes, kVoiceSlot, upper);
    return 0;
  }
  if (!p.seEna) return 1;
  for (int s = 0; s < 3; ++s) {
    const std::optional<EntryRef> ref = c_.archives.find(ArchiveSetKind::Se, s, upper);
    if (!ref) continue;
    // The loop name is kept even if the entry later fails to read or decode.
    if (kind == SoundKind::Loop) loopName_ = upper;
    EntryRead read = readEntry(*ref);
    if (!read.ok()) return 1;
    playWady(read.bytes, kind == SoundKind::Loop ? kLoopSlot : kEffectSlot, upper);
    return 0;
  }
  return 1;
}

void SoundEngine::playWady(std::span<const uint8_t> bytes, int slot, std::string_view name) {
  DecodedSound decoded;
  std::string error;
  if (!decodePackedFile(bytes, decoded, error)) {
    reportBadSound(name, error);
    return;
  }
  auto clip = std::make_shared<PcmClip>();
  clip->channels = decoded.channels;
  clip->framesPerSecond = decoded.framesPerSecond;
  clip->samples = std::move(decoded.samples);
  // A clip with no samples or no rate never reaches a slot.
  if (clip->samples.empty() || clip->framesPerSecond <= 0) {
    reportBadSound(name, "no samples or no rate");
    return;
  }
  int32_t volume = slot == kVoiceSlot ? vol(1) : slot >= 6 ? vol(4) : vol(2);
  // A loop started under a voice is ducked: vol(2) of -500 with S2 = 2 gives -1500.
  if (slot == kLoopSlot && isVoicePlaying()) {
    volume = duckedLoopVolume();
    ducked_ = true;
  }
  startSlot(slot, name, std::move(clip), slot == kLoopSlot, volume);
}

// "SEH" and a digit 0 to 4 name the category whose switch SE0..SE4 may turn the effect off.
bool SoundEngine::effectCategoryOff(const std::string& upper) const {
  // For "SEH3..." d is 3 and the effect is off when settings.se[3] is 0; shorter names and other
  // prefixes are never off.
  if (upper.size() < 4 || upper.compare(0, 3, "SEH") != 0) return false;
  const int d = upper[3] - '0';
  return d >= 0 && d <= 4 && c_.settings.se[size_t(d)] == 0;
}

void SoundEngine::se(std::string_view name) {
  // Effects are dropped while skipping if efxCut is set; loops are not.
  if (c_.skipLevel != 0 && c_.settings.efxCut) return;
  if (effectCategoryOff(upperSjisName(name))) return;
  playSound(name, SoundKind::Effect);
}

void SoundEngine::seloop(std::string_view name) {
  if (effectCategoryOff(upperSjisName(name))) return;
  playSound(name, SoundKind::Loop);
}

void SoundEngine::seoff() {
  loopName_.clear();
  releaseSlot(kLoopSlot);
}

// ---- Voices -----------------------------------------------------------------------------------

void SoundEngine::playVoiceOrSound(std::string_view name) {
  // Voices are dropped while skipping.
  if (c_.skipLevel != 0) return;
  playSound(name, SoundKind::Voice);
}

void SoundEngine::playOggVoice(std::span<const uint8_t> bytes, int slot, std::string_view name) {
  auto clip = std::make_shared<PcmClip>();
  std::string error;
  if (!decodeOggVoice(bytes, *clip, error) || clip->samples.empty()) {
    reportBadSound(name, error.empty() ? "no samples" : error);
    return;
  }
  startSlot(slot, name, std::move(clip), false, slot < 6 ? vol(1) : vol(4));
  // Only the voice slot updates the last played voice.
  if (slot == kVoiceSlot) lastPlayedVoice_ = upperSjisName(name);
  // A loop already playing is ducked under the new voice.
  if (isLoopSoundPlaying()) {
    setSlotVolume(kLoopSlot, duckedLoopVolume());
    ducked_ = true;
  }
}

void SoundEngine::replayLastVoice() {
  // Replays the voice the interpreter recorded, not lastPlayedVoice_.
  const std::string name = c_.lastVoice();
  if (!name.empty()) playVoiceOrSound(name);
}

// ---- The stream and music ---------------------------------------------------------------------

bool SoundEngine::openStream(std::vector<uint8_t> bytes, StreamPlayer::Source source,
                             std::string_view name) {
  fadeLevel_ = 0;
  streamVolume_ = vol(3);
  releaseSlot(kStreamSlot);
  // Music also frees slot 4.
  if (source == StreamPlayer::Source::Music) releaseSlot(4);
  stream_.close();
  std::string error;
  if (!stream_.open(std::move(bytes), source, error)) {
    reportBadSound(name, error);
    return false;
  }
  // Four seconds ahead: the first goes in as the slot starts, three are queued behind it.
  startSlot(kStreamSlot, name, stream_.nextSecond(c_.S[57]), true, streamVolume_);
  for (int i = 1; i < StreamPlayer::kRingSeconds; ++i)
    mixer_.append(kStreamSlot, stream_.nextSecond(c_.S[57]));
  return true;
}

bool SoundEngine::openMusicStream(const EntryRef& entry) {
  if (!available_) return false;
  EntryRead read = readEntry(entry);
  if (!read.ok()) {
    std::fprintf(stderr, "corvid: %s\n", read.error.c_str());
    return false;
  }
  return openStream(std::move(read.bytes), StreamPlayer::Source::Music, entry.entry().name);
}

void SoundEngine::stopStream() {
  stream_.close();
  releaseSlot(kStreamSlot);
}

void SoundEngine::startFadeOut(int32_t step) {
  // One below the stream volume, so the level is nonzero even at full volume 0, where 0 would read
  // as no fade.
  fadeLevel_ = streamVolume_ - 1;
  fadeStep_ = step;
}

void SoundEngine::playMusic(int32_t n) {
  // A negative n fades out at step -n: -150 gives a step of 150, while -5000 is held at 3000.
  const bool fade = n < 0;
  const int32_t t = fade ? 0 : n;
  // A step past the whole fade range stops the track on the first tick as any larger one would;
  // held there, so that the most negative number does not overflow.
  const int32_t step = fade ? int32_t(std::min<int64_t>(-int64_t(n), -kFadeStopLevel)) : 0;
  c_.S[3] = t;
  // Asking for the track already playing changes only S3.
  if (t == c_.S[5]) return;
  if (c_.settings.bgmEna) {
    if (t != 0) startTrack(t);
    else if (fade) startFadeOut(step);
    else stopStream();
    c_.S[5] = t;
    return;
  }
  // With music switched off, any playing track stops and S5 reads 0.
  if (c_.S[5] != 0) stopStream();
  c_.S[5] = 0;
}

void SoundEngine::startTrack(int32_t track) {
  if (!c_.windowActive()) {
    pendingTrack_ = track;
    // musicPendingTick counts this down once per tick and starts the track on the third.
    pendingCountdown_ = 3;
    return;
  }
  pendingCountdown_ = 0;
  char name[16];
  // Track 7 is looked up as "M07".
  std::snprintf(name, sizeof name, "M%02d", track);
  const std::optional<EntryRef> ref = c_.archives.findInSet(ArchiveSetKind::Bgm, name);
  if (ref) openMusicStream(*ref);
}

void SoundEngine::musicPendingTick() {
  if (pendingCountdown_ == 0) return;
  if (--pendingCountdown_ == 0) startTrack(pendingTrack_);
}

void SoundEngine::restartMusic() {
  const int32_t asked = c_.S[3];
  // Setting S5 to 0 first keeps the second call from being skipped as the track already playing.
  playMusic(0);
  playMusic(asked);
  c_.S[3] = asked;
}

// ---- Animation sounds ---------------------------------------------------------------------------

void SoundEngine::playAnimSound(std::span<const uint8_t> bytes) {
  if (!available_) return;
  fadeLevel_ = 0;
  DecodedSound decoded;
  std::string error;
  WadyHeader header;
  // The header is read only as a check before decoding.
  if (!readWadyHeader(bytes, header, error) || !decodeByteCodeFile(bytes, decoded, error) ||
      decoded.samples.empty() || decoded.framesPerSecond <= 0) {
    reportBadSound("(animation)", error.empty() ? "no samples" : error);
    return;
  }
  auto clip = std::make_shared<PcmClip>();
  clip->channels = decoded.channels;
  clip->framesPerSecond = decoded.framesPerSecond;
  clip->samples = std::move(decoded.samples);
  // With S57 at 2 or more the clip is silenced but still started, so the slot's timing holds.
  if (c_.S[57] >= 2) std::fill(clip->samples.begin(), clip->samples.end(), int16_t(0));
  startSlot(kAnimSlot, "", std::move(clip), false, vol(2));
}

bool SoundEngine::openAnimStream(std::vector<uint8_t> bytes) {
  if (!available_) return false;
  // An animation stream replaces a music stream.
  if (stream_.source() == StreamPlayer::Source::Music) stopStream();
  return openStream(std::move(bytes), StreamPlayer::Source::Anim, "");
}

void SoundEngine::stopAnimStream() {
  stream_.close();
  releaseSlot(kStreamSlot);
}

}  // namespace corvid
