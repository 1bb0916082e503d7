//_____________________________________________________________________________
// Generated: Vorlix - <date>, <time>.
// Voltage thresholds and temperature correction factor definitions header,
// for battery model:
// Charger operating temperature range:   5..16°C.
// Comment:
//_____________________________________________________________________________
//-----------------------------------------------------------------------------
#ifndef _USERTCDATA_H_
#define _USERTCDATA_H_ 1
#if defined(__cplusplus)
  extern "C" {
#endif
//_____________________________________________________________________________
#define BATTERY_FULL  12000U // Voltage threshold for switching on the load.
#define BATTERY_EMPTY 11000U // Voltage threshold for switching off the load.
#define ZERO_OFFSET -5
#define DATA_NO 11
#define VBASE_ON 13600U // @   5°C
PROGMEM const int8_t DV_ON_DATA[DATA_NO]={
   -1, -1, -1, -1, -1,  0, -1, -1, -1, -1,  //   6.. 15°C
   -1   //  16.. 25°C
};
/*
  Voltage threshold for switching on the charge:
  VBASE_ON=13600                                                //   5°C
  13599,13598,13597,13596,13595,13595,13594,13593,13592,13591,  //   6.. 15°C
  13590   //  16.. 25°C
*/
#define VBASE_OFF 13800U // @   5°C
PROGMEM const int8_t DV_OFF_DATA[DATA_NO]={
   -1, -1, -1, -1, -1,  0, -1, -1, -1, -1,  //   6.. 15°C
   -1   //  16.. 25°C
};
/*
  Voltage threshold for switching off the charge:
  VBASE_OFF=13800                                               //   5°C
  13799,13798,13797,13796,13795,13795,13794,13793,13792,13791,  //   6.. 15°C
  13790   //  16.. 25°C
*/
//_____________________________________________________________________________
#if defined(__cplusplus)
  }
#endif
//_____________________________________________________________________________
#endif /* _USERTCDATA_H_ */
//_____________________________________________________________________________
