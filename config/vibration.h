#pragma once
// The phone's vibration under the player's vibration switch: the presets, and a burst of plain
// vibrations half a second apart.
class Vibration {
 public:
  static void PlayShakeType(int type);  // 0 to 8: the presets below in order; others do nothing
  static void PlayShake_Default();
  static void PlayShake_Vibrate();
  static void PlayShake_Selection();
  static void PlayShake_Success();
  static void PlayShake_Warning();
  static void PlayShake_Failure();
  static void PlayShake_LightImpact();
  static void PlayShake_MediumImpact();
  static void PlayShake_HeavyImpact();
  static void StartBurst(int num);  // a burst of `num` default vibrations 0.5 s apart
  static void BurstPulse();         // one pulse of the burst
  static void UpdateBurst();        // the burst clock, every frame

  static inline int shakeNum = 0;
  static inline float shakeTime = 0.5f;
  static inline bool isShake = false;
};
