//_____________________________________________________________________________
// Generated: Vorlix - <date>, <time>.
// Voltage thresholds and temperature correction factor definitions header,
// for battery model:
// Charger operating temperature range:  20..21°C.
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
#define ZERO_OFFSET -20
#define DATA_NO  1
#define VBASE_ON 13600U // @  20°C
PROGMEM const int8_t DV_ON_DATA[DATA_NO]={
   -5   //  21.. 30°C
};
/*
  Voltage threshold for switching on the charge:
  VBASE_ON=13600                                                //  20°C
  13595   //  21.. 30°C
*/
#define VBASE_OFF 13800U // @  20°C
PROGMEM const int8_t DV_OFF_DATA[DATA_NO]={
  -10   //  21.. 30°C
};
/*
  Voltage threshold for switching off the charge:
  VBASE_OFF=13800                                               //  20°C
  13790   //  21.. 30°C
*/
//_____________________________________________________________________________
#if defined(__cplusplus)
  }
#endif
//_____________________________________________________________________________
#endif /* _USERTCDATA_H_ */
//_____________________________________________________________________________
