#pragma once

// The accuracy a fix must reach to be used, by the device's hardware model: older receivers get
// more slack. Reads the model setting on every call, so a changed setting takes effect at once.
class SMGPSStrength {
  public:
    // Metres; a fix whose horizontal accuracy is above this is too poor.
    static int minGPStrengthRequired();
};
