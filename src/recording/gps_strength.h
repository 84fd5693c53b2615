#pragma once

// The accuracy a fix must reach to be used, by the device's hardware model: older receivers get
// more slack. Reads the model setting on every call, so a changed setting takes effect at once.
class SMGPSStrength {
  public:
    // Metres; a fix whose horizontal accuracy is above this is too poor.
    static int minGPStrengthRequired();
    // Whether a fix of this horizontal accuracy (metres) is good enough to use; a caller that
    // checks many fixes at once reads the threshold once and passes it.
    static bool isAccurateEnough(double horizontalAccuracy,
                                 int threshold = minGPStrengthRequired()) {
        return horizontalAccuracy <= threshold;
    }
};
